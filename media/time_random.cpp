// The time and random family.
#include "export_guard.h"
#include "platform/core/platform.h"
#include "platform/time/clock.h"
#include "tovra_media.h"

namespace core = tovra::platform::core;
namespace platform_time = tovra::platform::time;
using tovra::media::guarded;

extern "C" {

// Gives -1 while the core is not running, so a reading means something only between start and
// shutdown.
int dxlib_time_get_milli_second(void) {
    return guarded(__func__, -1, [] { return core::running() ? platform_time::milliseconds() : -1; });
}

int64_t dxlib_time_get_nano_second(void) {
    return guarded(__func__, int64_t{-1}, [] { return core::running() ? platform_time::microseconds() : int64_t{-1}; });
}

int dxlib_random_init(int seed) {
    return guarded(__func__, -1, [&] {
        core::services().random.seed(static_cast<std::uint32_t>(seed));
        return 0;
    });
}

// Call it once the core is running: before that the clock reads -1, and the seed is then the same
// 4294967295 each time.
int dxlib_random_init_default(void) { return dxlib_random_init(dxlib_time_get_milli_second()); }

int dxlib_random_get_value(int maximum) {
    return guarded(__func__, -1, [&] { return core::services().random.value(maximum); });
}

}  // extern "C"
