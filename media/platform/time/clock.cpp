#include "platform/time/clock.h"

#include <time.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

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
int milliseconds() { return static_cast<int>(counter() / 1'000'000 & 0x7FFFFFFF); }
std::int64_t microseconds() { return static_cast<std::int64_t>(counter() / 1000); }

#ifdef __EMSCRIPTEN__
// The program's loop runs on the page's own thread, unwound to it and
// resumed by the browser's timer (Asyncify); a sleep of 0 still lets the
// page draw and take input. Rounded up to whole milliseconds: a sleep cut
// short of the deadline would wake the page again for the rest, and the
// browser holds a chain of short timers back to 4 ms each.
void sleepUntil(std::uint64_t count) {
    const std::uint64_t now = counter();
    const std::uint64_t perMillisecond = kNanosecondsPerSecond / 1000;
    emscripten_sleep(now >= count ? 0 : static_cast<unsigned>((count - now + perMillisecond - 1) / perMillisecond));
}

void sleepMillisecond() { emscripten_sleep(1); }
#else
void sleepUntil(std::uint64_t count) {
    const timespec deadline{static_cast<time_t>(count / kNanosecondsPerSecond),
                            static_cast<long>(count % kNanosecondsPerSecond)};
    clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr);
}

void sleepMillisecond() {
    const timespec millisecond{0, static_cast<long>(kNanosecondsPerSecond / 1000)};
    nanosleep(&millisecond, nullptr);
}
#endif

}  // namespace tovra::platform::time
