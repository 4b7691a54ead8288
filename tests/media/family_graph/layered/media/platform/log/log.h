#pragma once
#include "platform/time/clock.h"
