// The time and random family.
#include "platform/platform.h"
#include "platform/time/clock.h"
#include "platform/time/random.h"
#include "tovra_media.h"

namespace platform = tovra::platform;

extern "C" {

int dxlib_time_get_milli_second(void) { return platform::running() ? platform::clock::milliseconds() : -1; }

int64_t dxlib_time_get_nano_second(void) { return platform::running() ? platform::clock::microseconds() : -1; }

int dxlib_random_init(int seed) {
    platform::randomGenerator().seed(static_cast<std::uint32_t>(seed));
    return 0;
}

int dxlib_random_init_default(void) { return dxlib_random_init(dxlib_time_get_milli_second()); }

int dxlib_random_get_value(int maximum) { return platform::randomGenerator().value(maximum); }

}  // extern "C"
