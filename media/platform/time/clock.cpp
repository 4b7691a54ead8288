/*
 * Reads the monotonic clock as one nanosecond count, from which the coarser units are divided
 * down.
 */
#include "platform/time/clock.h"

#include <time.h>

namespace tovra::platform::time {

namespace {

constexpr std::uint64_t kNanosecondsPerSecond = 1'000'000'000;

}  // namespace

std::uint64_t counter() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::uint64_t>(now.tv_sec) * kNanosecondsPerSecond + static_cast<std::uint64_t>(now.tv_nsec);
}

std::uint64_t frequency() { return kNanosecondsPerSecond; }
// The division binds before the mask, so the result wraps to 0 after 2^31 ms, about 24.8 days.
int milliseconds() { return static_cast<int>(counter() / 1'000'000 & 0x7FFFFFFF); }
std::int64_t microseconds() { return static_cast<std::int64_t>(counter() / 1000); }

}  // namespace tovra::platform::time
