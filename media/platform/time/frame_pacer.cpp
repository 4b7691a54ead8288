#include "platform/time/frame_pacer.h"

#include <chrono>
#include <thread>

#include "platform/time/clock.h"

namespace tovra::platform {

FramePacer::Clock FramePacer::systemClock() {
    const std::uint64_t frequency = clock::frequency();
    return Clock{
        [] { return clock::counter(); },
        frequency,
        [frequency](std::uint64_t counts) {
            std::this_thread::sleep_for(std::chrono::nanoseconds(counts * 1000000000 / frequency));
        },
        [] { std::this_thread::yield(); },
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
    const std::uint64_t margin = clock_.frequency / 1000;
    if (target - now > margin) clock_.sleepFor(target - now - margin);
    while (clock_.now() < target) clock_.yield();
}

}  // namespace tovra::platform
