#include "platform/video/window.h"
