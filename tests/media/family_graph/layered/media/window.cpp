#include "export_constant.h"
#include "platform/platform.h"
#include "tovra_media.h"
