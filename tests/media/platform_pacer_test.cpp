// The frame pacer against a simulated clock: where each frame ends, how
// overruns and stalls are taken, and how it sleeps.
#include <gtest/gtest.h>
#include <sys/prctl.h>

#include <algorithm>

#include "platform/time/frame_pacer.h"

namespace {

using tovra::platform::time::FramePacer;

constexpr std::uint64_t kFrequency = 1000000;  // microseconds
constexpr std::uint64_t kMillisecond = kFrequency / 1000;

// A clock that moves only when the pacer sleeps. Sleeps overshoot by a
// fixed amount, as a real scheduler's do; the first `interruptions` sleeps
// end halfway, as a signal cuts them short.
class SimulatedClock {
public:
    std::uint64_t now = 5000000;
    std::uint64_t oversleep = 80;
    int interruptions = 0;

    int sleeps = 0;

    FramePacer::Clock clock() {
        return FramePacer::Clock{
            [this] { return now; },
            kFrequency,
            [this](std::uint64_t until) {
                ++sleeps;
                if (until <= now) return;
                if (interruptions > 0) {
                    --interruptions;
                    now += (until - now) / 2;
                    return;
                }
                now = until + oversleep;
            },
        };
    }
    void work(std::uint64_t counts) { now += counts; }
};

// Deadline k of a schedule that started at origin.
std::uint64_t deadline(std::uint64_t origin, std::uint64_t frame) { return origin + frame * kFrequency / 60; }

TEST(FramePacerTest, SixtyFramesTakeOneSecond) {
    SimulatedClock time;
    FramePacer pacer(time.clock(), 60);
    pacer.wait();
    const std::uint64_t origin = time.now;
    for (int frame = 1; frame <= 600; ++frame) {
        time.work(3 * kMillisecond);
        pacer.wait();
        // Never before the deadline, and late by no more than the sleep's overshoot.
        ASSERT_GE(time.now, deadline(origin, frame)) << frame;
        ASSERT_LE(time.now, deadline(origin, frame) + time.oversleep) << frame;
    }
    EXPECT_NEAR(static_cast<double>(time.now - origin), 10.0 * kFrequency, 200);
}

// One sleep to the deadline itself: no early wake-up to spin away.
TEST(FramePacerTest, SleepsOnceToTheDeadline) {
    SimulatedClock time;
    time.oversleep = 0;
    FramePacer pacer(time.clock(), 60);
    pacer.wait();
    const std::uint64_t origin = time.now;
    for (int frame = 1; frame <= 100; ++frame) {
        time.work(2 * kMillisecond);
        time.sleeps = 0;
        pacer.wait();
        EXPECT_EQ(time.sleeps, 1) << frame;
        EXPECT_EQ(time.now, deadline(origin, frame)) << frame;
    }
}

TEST(FramePacerTest, InterruptedSleepIsSleptAgainUntilTheDeadline) {
    SimulatedClock time;
    FramePacer pacer(time.clock(), 60);
    pacer.wait();
    const std::uint64_t origin = time.now;
    time.interruptions = 3;
    time.sleeps = 0;
    pacer.wait();
    EXPECT_EQ(time.sleeps, 4);
    EXPECT_GE(time.now, deadline(origin, 1));
    EXPECT_LE(time.now, deadline(origin, 1) + time.oversleep);
}

TEST(FramePacerTest, OverrunIsTakenFromTheNextFrame) {
    SimulatedClock time;
    FramePacer pacer(time.clock(), 60);
    pacer.wait();
    const std::uint64_t origin = time.now;
    // Frame 1 takes 25 ms: it ends late and the pacer does not wait.
    time.work(25 * kMillisecond);
    time.sleeps = 0;
    pacer.wait();
    EXPECT_EQ(time.sleeps, 0);
    EXPECT_EQ(time.now, origin + 25 * kMillisecond);
    // Frame 2 keeps its place in the schedule instead of starting anew.
    time.work(kMillisecond);
    pacer.wait();
    EXPECT_GE(time.now, deadline(origin, 2));
    EXPECT_LE(time.now, deadline(origin, 2) + time.oversleep);
}

TEST(FramePacerTest, LongStallStartsANewScheduleInsteadOfRushing) {
    SimulatedClock time;
    FramePacer pacer(time.clock(), 60);
    pacer.wait();
    time.work(kFrequency);  // a one-second load
    pacer.wait();
    const std::uint64_t restart = time.now;
    // The frames after it are paced from the stall on, not run back to back
    // to catch up the sixty that were missed.
    for (int frame = 1; frame <= 10; ++frame) {
        time.sleeps = 0;
        pacer.wait();
        EXPECT_EQ(time.sleeps, 1) << frame;
        EXPECT_GE(time.now, deadline(restart, frame));
    }
}

TEST(FramePacerTest, FirstWaitReturnsAtOnce) {
    SimulatedClock time;
    FramePacer pacer(time.clock(), 60);
    const std::uint64_t before = time.now;
    pacer.wait();
    EXPECT_EQ(time.now, before);
}

// The real clock: its sleeps end at the absolute time or after it, and the
// thread's timer slack is low while a copy of the clock lives and what it
// was before once the last one is gone.
TEST(FramePacerTest, SystemClockSleepsToTheDeadlineWithTheTimerSlackLowered) {
    const int before = prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0);
    ASSERT_NE(before, static_cast<int>(FramePacer::kTimerSlackNanoseconds)) << "the test needs another slack to start";
    {
        FramePacer::Clock clock = FramePacer::systemClock();
        const FramePacer::Clock copy = clock;
        clock = {};
        EXPECT_EQ(prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0), static_cast<int>(FramePacer::kTimerSlackNanoseconds));
        const std::uint64_t target = copy.now() + copy.frequency / 500;
        copy.sleepUntil(target);
        EXPECT_GE(copy.now(), target);
    }
    EXPECT_EQ(prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0), before);
}

}  // namespace
