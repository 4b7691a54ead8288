#include "script.h"

#include "platform/video/window.h"
