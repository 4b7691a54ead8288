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

// Sleeps until the counter reaches the count, or less when a signal cuts
// the sleep short. In a web browser the page runs meanwhile: it draws,
// takes input and plays sound only while the program sleeps.
void sleepUntil(std::uint64_t count);
// Sleeps for a millisecond, the same way.
void sleepMillisecond();

}  // namespace tovra::platform::time
