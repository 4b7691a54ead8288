// Holds a loop to a fixed number of frames per second.
//
// Each frame has an absolute deadline, one period after the last one's, and
// the pacer sleeps until it: on the system clock with clock_nanosleep to
// the absolute time and the thread's timer slack lowered, so the wake-up
// comes within tens of microseconds without spinning, and vsync is not
// trusted (hidden windows, Xvfb and some compositors ignore it). A frame
// that overruns its deadline takes the time from the next one, so the rate
// does not drift; a loop that falls more than kMaxLagFrames behind (a
// stall, a load) starts a new schedule instead of rushing through the
// missed frames. tovra_bench_pacer measures all of this on the real clock.
#pragma once

#include <cstdint>
#include <functional>

namespace tovra::platform::time {

class FramePacer {
public:
    static constexpr int kMaxLagFrames = 4;
    // The slack the system clock's sleeps run with: the kernel may defer a
    // wake-up by this much to group it with other timers (50 µs by default).
    static constexpr unsigned long kTimerSlackNanoseconds = 1000;

    struct Clock {
        std::function<std::uint64_t()> now;
        std::uint64_t frequency = 0;  // counts per second
        // Sleeps until now() reaches the count, or less when interrupted.
        std::function<void(std::uint64_t)> sleepUntil;
    };
    // The monotonic clock in nanoseconds. The calling thread's timer slack
    // is kTimerSlackNanoseconds for as long as the clock (or a copy) lives,
    // and what it was before afterwards.
    static Clock systemClock();

    FramePacer(Clock clock, int framesPerSecond);

    // Returns at the next frame's deadline; the first call returns at once
    // and starts the schedule.
    void wait();

private:
    std::uint64_t deadline(std::uint64_t frame) const;

    Clock clock_;
    int framesPerSecond_;
    bool started_ = false;
    std::uint64_t origin_ = 0;  // counter at frame 0 of the schedule
    std::uint64_t frame_ = 0;
};

}  // namespace tovra::platform::time
