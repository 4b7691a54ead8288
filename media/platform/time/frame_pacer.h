// Holds a loop to a fixed number of frames per second.
//
// Each frame has an absolute deadline on the performance counter, one
// period after the last one's. The pacer sleeps until about a millisecond
// before the deadline and waits out the rest with short yields, so it never
// spins for a frame and does not trust vsync (which hidden windows, Xvfb and
// some compositors ignore). A frame that overruns its deadline takes the
// time from the next one, so the rate does not drift; a loop that falls
// more than kMaxLagFrames behind (a stall, a load) starts a new schedule
// instead of rushing through the missed frames. tovra_bench_pacer measures
// all of this on the real clock.
#pragma once

#include <cstdint>
#include <functional>

namespace tovra::platform {

class FramePacer {
public:
    static constexpr int kMaxLagFrames = 4;

    struct Clock {
        std::function<std::uint64_t()> now;
        std::uint64_t frequency = 0;                  // counts per second
        std::function<void(std::uint64_t)> sleepFor;  // counts
        std::function<void()> yield;
    };
    // The performance counter, the thread's sleep and yield.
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

}  // namespace tovra::platform
