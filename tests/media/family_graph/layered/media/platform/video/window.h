#pragma once
#include <SDL.h>

#include "platform/images/picture.h"
