#pragma once
#include "platform/core/backends.h"
