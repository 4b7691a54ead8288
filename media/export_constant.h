// Defines the data exports of a family from the public header's lists:
//   TOVRA_MEDIA_SOUND_CONSTANTS(TOVRA_MEDIA_DEFINE_CONSTANT)
#pragma once

#include "tovra_media.h"

#define TOVRA_MEDIA_DEFINE_CONSTANT(name, NAME, value) extern "C" TOVRA_MEDIA_API const int32_t dxlib_##name = value;
