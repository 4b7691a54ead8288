#pragma once
#include "platform/input/keyboard.h"
