#include "platform/time/frame_pacer.h"

#ifndef __EMSCRIPTEN__
#include <sys/prctl.h>
#endif

#include <memory>

#include "platform/time/clock.h"

namespace tovra::platform::time {

namespace {

constexpr std::uint64_t kNanosecondsPerSecond = 1000000000;

#ifdef __EMSCRIPTEN__
// The browser's timers have no slack to set.
struct LoweredTimerSlack {};
#else
// The calling thread's timer slack lowered while it lives.
class LoweredTimerSlack {
public:
    LoweredTimerSlack() : previous_(prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0)) {
        prctl(PR_SET_TIMERSLACK, FramePacer::kTimerSlackNanoseconds, 0, 0, 0);
    }
    ~LoweredTimerSlack() {
        if (previous_ > 0) prctl(PR_SET_TIMERSLACK, static_cast<unsigned long>(previous_), 0, 0, 0);
    }
    LoweredTimerSlack(const LoweredTimerSlack&) = delete;
    LoweredTimerSlack& operator=(const LoweredTimerSlack&) = delete;

private:
    int previous_;
};
#endif

}  // namespace

FramePacer::Clock FramePacer::systemClock() {
    // Held by the sleep, so the slack goes back when the last copy of the
    // clock is gone.
    auto slack = std::make_shared<const LoweredTimerSlack>();
    return Clock{
        counter,
        kNanosecondsPerSecond,
        // A signal cuts the sleep short; the pacer then sleeps again.
        [slack](std::uint64_t nanoseconds) { sleepUntil(nanoseconds); },
    };
}

FramePacer::FramePacer(Clock clock, int framesPerSecond)
    : clock_(std::move(clock)), framesPerSecond_(framesPerSecond) {}

// Computed from the schedule's start rather than summed, so a period that
// is not a whole number of counts does not accumulate rounding.
std::uint64_t FramePacer::deadline(std::uint64_t frame) const {
    const std::uint64_t perSecond = clock_.frequency, fps = static_cast<std::uint64_t>(framesPerSecond_);
    return origin_ + frame / fps * perSecond + frame % fps * perSecond / fps;
}

void FramePacer::wait() {
    std::uint64_t now = clock_.now();
    if (!started_) {
        started_ = true;
        origin_ = now;
        frame_ = 0;
        return;
    }
    const std::uint64_t target = deadline(++frame_);
    if (now >= target) {
        if (now - target > clock_.frequency * kMaxLagFrames / framesPerSecond_) {
            origin_ = now;
            frame_ = 0;
        }
        return;
    }
    while (now < target) {
        clock_.sleepUntil(target);
        now = clock_.now();
    }
}

}  // namespace tovra::platform::time
