#include "platform/signals/stop_signals.h"

#include <signal.h>

#include <array>
#include <cstddef>

namespace tovra::platform::signals {

namespace {

constexpr std::array<int, 3> kStopSignals = {SIGTERM, SIGINT, SIGHUP};

// Signals whose default ends the program for a write that could fail
// instead: Xlib writes to the display's socket without MSG_NOSIGNAL, so a
// server that closed the connection between two reads would kill the
// program with SIGPIPE before the lost display is noticed; a write past the
// file-size limit (ulimit -f, a sandbox's quota) would kill it with SIGXFSZ
// and leave a capture or a recording cut anywhere. Ignored, the write fails
// (EPIPE, EFBIG) and the caller handles it as a lost display or a full disk.
constexpr std::array<int, 2> kFailingWriteSignals = {SIGPIPE, SIGXFSZ};

volatile sig_atomic_t arrived = 0;
std::array<struct sigaction, kStopSignals.size()> previous{};
std::array<bool, kStopSignals.size()> caught{};
std::array<struct sigaction, kFailingWriteSignals.size()> beforeIgnored{};
std::array<bool, kFailingWriteSignals.size()> ignored{};

void remember(int signal) { arrived = signal; }

}  // namespace

void catchStopSignals() {
    arrived = 0;
    for (std::size_t i = 0; i < kStopSignals.size(); ++i) {
        sigaction(kStopSignals[i], nullptr, &previous[i]);
        caught[i] = previous[i].sa_handler != SIG_IGN;
        if (!caught[i]) continue;
        struct sigaction handler {};
        handler.sa_handler = remember;
        sigemptyset(&handler.sa_mask);
        handler.sa_flags = SA_RESTART;
        sigaction(kStopSignals[i], &handler, nullptr);
    }
    // A program's own choice for the signal stands.
    for (std::size_t i = 0; i < kFailingWriteSignals.size(); ++i) {
        sigaction(kFailingWriteSignals[i], nullptr, &beforeIgnored[i]);
        ignored[i] = beforeIgnored[i].sa_handler == SIG_DFL;
        if (!ignored[i]) continue;
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        sigaction(kFailingWriteSignals[i], &ignore, nullptr);
    }
}

void releaseStopSignals() {
    for (std::size_t i = 0; i < kStopSignals.size(); ++i) {
        if (caught[i]) sigaction(kStopSignals[i], &previous[i], nullptr);
        caught[i] = false;
    }
}

void restoreStopSignals() {
    releaseStopSignals();
    for (std::size_t i = 0; i < kFailingWriteSignals.size(); ++i) {
        if (ignored[i]) sigaction(kFailingWriteSignals[i], &beforeIgnored[i], nullptr);
        ignored[i] = false;
    }
}

int stopSignal() { return arrived; }

const char* stopSignalName(int signal) {
    switch (signal) {
        case SIGTERM:
            return "TERM";
        case SIGINT:
            return "INT";
        case SIGHUP:
            return "HUP";
        default:
            return "an unknown signal";
    }
}

}  // namespace tovra::platform::signals
