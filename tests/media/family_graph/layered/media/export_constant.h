#pragma once
#include "tovra_media.h"
