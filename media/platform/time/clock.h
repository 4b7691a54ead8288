// The system's clocks, read through SDL's performance counter (the
// monotonic clock since boot on this platform, so two runs never start
// from the same tick).
#pragma once

#include <cstdint>

namespace tovra::platform::clock {

std::uint64_t counter();
std::uint64_t frequency();  // counts per second
// The counter in milliseconds with the top bit cleared: never negative.
int milliseconds();
// The counter in microseconds.
std::int64_t microseconds();

}  // namespace tovra::platform::clock
