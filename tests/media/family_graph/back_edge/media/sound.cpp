#include "platform/audio/audio.h"
