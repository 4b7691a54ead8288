// The signals that ask a program to stop (SIGTERM, SIGINT, SIGHUP), taken
// as a close of the window: the pump reports them and the game ends through
// its orderly stop.
#pragma once

namespace tovra::platform::signals {

// From start to stop, each of the three is caught, except one the process
// was started ignoring (as under nohup, or in the background of a script),
// which stays ignored. SIGPIPE left at its default is ignored meanwhile, so
// that a write to a connection the other end closed fails instead of
// ending the program.
void catchStopSignals();
// Puts back what each signal did before catchStopSignals.
void restoreStopSignals();
// The stop signal that arrived since catchStopSignals, or 0.
int stopSignal();
// Its name without "SIG" ("TERM"), as glibc's sigabbrev_np gives it and
// other C libraries do not.
const char* stopSignalName(int signal);

}  // namespace tovra::platform::signals
