// The system's monotonic clock, in nanoseconds since boot, so two runs never
// start from the same tick.
#pragma once

#include <cstdint>

namespace tovra::platform::time {

std::uint64_t counter();
std::uint64_t frequency();  // counts per second
// The counter in milliseconds with the top bit cleared: never negative.
int milliseconds();
// The counter in microseconds.
std::int64_t microseconds();

}  // namespace tovra::platform::time
