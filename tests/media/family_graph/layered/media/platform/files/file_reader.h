#pragma once
#include "text/cp932.h"
