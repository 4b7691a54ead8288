// The library's questions about itself: its version, and why a call failed.
#include "export_guard.h"
#include "platform/log/log.h"
#include "tovra_media.h"

using tovra::media::guarded;

extern "C" {

int tovra_media_version(void) {
    return guarded(__func__, -1, [] { return TOVRA_MEDIA_VERSION; });
}

const char* tovra_media_last_error(void) {
    return guarded(__func__, "", [] { return tovra::platform::log::lastFailure(); });
}

}  // extern "C"
