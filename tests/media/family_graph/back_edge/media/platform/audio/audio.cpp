#include "audio.h"

#include <AL/al.h>

#include "platform/core/platform.h"
