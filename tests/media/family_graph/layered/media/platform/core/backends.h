#pragma once
#include "platform/audio/audio.h"
#include "platform/video/window.h"
