#include "platform/audio/audio.h"
#include "platform/backends.h"
