#include "../window.h"
#include "platform/log/log.h"
#include "platform/video/window.h"
