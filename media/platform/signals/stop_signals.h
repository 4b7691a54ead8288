// The signals that ask a program to stop (SIGTERM, SIGINT, SIGHUP), taken
// as a close of the window: the pump reports them and the game ends through
// its orderly stop.
#pragma once

namespace tovra::platform::signals {

// From start to stop, each of the three is caught, except one the process
// was started ignoring (as under nohup, or in the background of a script),
// which stays ignored. SIGPIPE and SIGXFSZ left at their defaults are
// ignored meanwhile, so that a write to a connection the other end closed,
// or past the file-size limit, fails instead of ending the program.
void catchStopSignals();
// Puts back what the three stop signals did before catchStopSignals, as the
// program's exit begins: a stop signal then does what it did before (by
// default, ends the process at once) however long the exit takes.
void releaseStopSignals();
// Puts back what each signal did before catchStopSignals.
void restoreStopSignals();
// The stop signal that arrived since catchStopSignals, or 0.
int stopSignal();
// Its name without "SIG" ("TERM"), as glibc's sigabbrev_np gives it and
// other C libraries do not.
const char* stopSignalName(int signal);

}  // namespace tovra::platform::signals
