#include "platform/signals/stop_signals.h"

#include <signal.h>

#include <array>
#include <cstddef>

namespace tovra::platform::signals {

namespace {

constexpr std::array<int, 3> kStopSignals = {SIGTERM, SIGINT, SIGHUP};

volatile sig_atomic_t arrived = 0;
std::array<struct sigaction, kStopSignals.size()> previous{};
std::array<bool, kStopSignals.size()> caught{};
struct sigaction brokenPipeBefore {};
bool brokenPipeIgnored = false;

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
    // Xlib writes to the display's socket without MSG_NOSIGNAL: a server
    // that closed the connection between two reads would kill the program
    // with SIGPIPE before the lost display is noticed. Ignored, the write
    // fails and Xlib reports the connection broken. A program's own choice
    // for the signal stands.
    sigaction(SIGPIPE, nullptr, &brokenPipeBefore);
    brokenPipeIgnored = brokenPipeBefore.sa_handler == SIG_DFL;
    if (brokenPipeIgnored) {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        sigaction(SIGPIPE, &ignore, nullptr);
    }
}

void restoreStopSignals() {
    for (std::size_t i = 0; i < kStopSignals.size(); ++i) {
        if (caught[i]) sigaction(kStopSignals[i], &previous[i], nullptr);
        caught[i] = false;
    }
    if (brokenPipeIgnored) sigaction(SIGPIPE, &brokenPipeBefore, nullptr);
    brokenPipeIgnored = false;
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
