// Pacing benchmark: how the frame pacer holds 60 frames per second on the
// real clock, and what its waiting costs.
//   - the pacer alone on its system clock, each frame working for
//     WORK_MS (busy, as drawing is) and every 60th for 25 ms, past its
//     deadline;
//   - the platform's render on a hidden window of the current video driver
//     (SDL_VIDEODRIVER=dummy where there is no display), the back buffer
//     filled each frame.
// Printed: the rate over the run, the frame period (its 99th percentile is
// to stay within a millisecond of 16.667 ms), how late each frame ends after
// its deadline, the thread's timer slack while the pacer runs, and the CPU
// time that waiting takes against the wall time it lasts (a spinning pacer
// would show them equal).
//
//   tovra_bench_pacer [FRAMES] [WORK_MS]
#include <sys/prctl.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/core/platform.h"
#include "platform/time/frame_pacer.h"

namespace {

namespace platform = tovra::platform;
namespace core = tovra::platform::core;

constexpr int kFramesPerSecond = 60;
constexpr int kOverrunEvery = 60;
constexpr double kOverrunMs = 25;

double clockMs(clockid_t which) {
    timespec now{};
    clock_gettime(which, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// The pacer's own clock, so that its deadlines are the ones measured against.
double wallMs() { return clockMs(CLOCK_MONOTONIC); }

void busyFor(double ms) {
    const double until = wallMs() + ms;
    while (wallMs() < until) {
    }
}

double percentile(std::vector<double> values, double fraction) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1))];
}

void printPeriods(const std::vector<double>& ends) {
    std::vector<double> periods;
    for (std::size_t i = 1; i < ends.size(); ++i) periods.push_back(ends[i] - ends[i - 1]);
    if (periods.empty()) return;
    const double span = ends.back() - ends.front();
    std::printf("  rate     %.3f frames per second over %.2f s\n", 1e3 * static_cast<double>(periods.size()) / span,
                span / 1e3);
    std::printf("  period   median %.3f ms, 99%% %.3f, min %.3f, max %.3f\n", percentile(periods, 0.5),
                percentile(periods, 0.99), *std::min_element(periods.begin(), periods.end()),
                *std::max_element(periods.begin(), periods.end()));
}

// The pacer alone; the deadlines are the pacer's own schedule, counted
// from the return of the first wait.
void benchPacer(int frames, double workMs) {
    std::printf("pacer on its system clock, %d frames of %.1f ms work, every %dth of %.0f ms\n", frames, workMs,
                kOverrunEvery, kOverrunMs);
    const int slackBefore = prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0);
    platform::time::FramePacer pacer(platform::time::FramePacer::systemClock(), kFramesPerSecond);
    std::printf("  slack    the thread's timer slack %d ns while pacing, %d ns before\n",
                prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0), slackBefore);
    pacer.wait();
    const double origin = wallMs();
    std::vector<double> ends{origin}, lateness, afterOverrun;
    double waitWall = 0, waitCpu = 0;
    int overruns = 0;
    bool overran = false;
    for (int frame = 1; frame <= frames; ++frame) {
        // In the middle of each second, so that the run ends on an ordinary frame.
        busyFor(frame % kOverrunEvery == kOverrunEvery / 2 ? kOverrunMs : workMs);
        const double deadline = origin + 1e3 * frame / kFramesPerSecond;
        const double wallBefore = wallMs(), cpuBefore = clockMs(CLOCK_THREAD_CPUTIME_ID);
        pacer.wait();
        const double end = wallMs();
        ends.push_back(end);
        if (wallBefore >= deadline) {
            ++overruns;
            overran = true;
            continue;
        }
        waitWall += end - wallBefore;
        waitCpu += clockMs(CLOCK_THREAD_CPUTIME_ID) - cpuBefore;
        lateness.push_back(end - deadline);
        if (overran) afterOverrun.push_back(end - deadline);
        overran = false;
    }
    printPeriods(ends);
    std::printf("  late     median %.3f ms, 99%% %.3f, max %.3f after the deadline (frames that waited)\n",
                percentile(lateness, 0.5), percentile(lateness, 0.99), percentile(lateness, 1.0));
    std::printf(
        "  overrun  %d frames ended past their deadline; the frames after them ended %.3f ms after their own\n"
        "           deadlines at the most (on schedule, the overrun carried, not added)\n",
        overruns, percentile(afterOverrun, 1.0));
    if (!lateness.empty()) {
        const double waited = static_cast<double>(lateness.size());
        std::printf("  waiting  %.3f ms of CPU in %.3f ms of wall time per frame (%.1f%%)\n", waitCpu / waited,
                    waitWall / waited, waitWall > 0 ? 100 * waitCpu / waitWall : 0.0);
    }
}

// The platform's render: upload, present and pace on a real window.
void benchRender(int frames) {
    std::printf("platform render on a hidden 800x600 window, %d frames\n", frames);
    if (const char* headless = std::getenv("TOVRA_MEDIA_HEADLESS"); headless && *headless) {
        std::printf("  skipped: TOVRA_MEDIA_HEADLESS is set, and the headless driver does not pace\n");
        return;
    }
    core::setGraphicsMode(800, 600);
    core::setWindowed(true);
    core::setVisible(false);
    if (core::start() != 0) {
        std::printf("  skipped: no window (try SDL_VIDEODRIVER=dummy)\n");
        return;
    }
    std::vector<double> ends;
    const double cpuBefore = clockMs(CLOCK_PROCESS_CPUTIME_ID);
    for (int frame = 0; frame <= frames; ++frame) {
        core::update();
        core::session()->drawing.fill(static_cast<std::uint16_t>(frame * 0x0821));
        core::render();
        ends.push_back(wallMs());
    }
    const double cpu = clockMs(CLOCK_PROCESS_CPUTIME_ID) - cpuBefore;
    core::shutdown();
    printPeriods(ends);
    std::printf("  CPU      %.3f ms per frame, every thread of the process\n", cpu / (frames + 1));
}

}  // namespace

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 600;
    const double workMs = argc > 2 ? std::atof(argv[2]) : 5.0;
    benchPacer(frames, workMs);
    benchRender(frames);
    return 0;
}
