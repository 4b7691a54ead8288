// The sound family.
#include "export_constant.h"
#include "platform/handles/handle_table.h"

TOVRA_MEDIA_SOUND_CONSTANTS(TOVRA_MEDIA_DEFINE_CONSTANT)

extern "C" int dxlib_sound_free(int handle) { return tovra::platform::handleTable().release(handle); }
