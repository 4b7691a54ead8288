#include "platform/time/clock.h"

#include <SDL.h>

namespace tovra::platform::clock {

namespace {

// counter * scale / frequency without overflowing for a counter of years.
std::uint64_t scaled(std::uint64_t scale) {
    const std::uint64_t count = counter(), perSecond = frequency();
    return count / perSecond * scale + count % perSecond * scale / perSecond;
}

}  // namespace

std::uint64_t counter() { return SDL_GetPerformanceCounter(); }
std::uint64_t frequency() { return SDL_GetPerformanceFrequency(); }
int milliseconds() { return static_cast<int>(scaled(1000) & 0x7FFFFFFF); }
std::int64_t microseconds() { return static_cast<std::int64_t>(scaled(1000000)); }

}  // namespace tovra::platform::clock
