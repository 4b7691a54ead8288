// The signals that ask a program to stop (SIGTERM, SIGINT, SIGHUP), taken
// as a close of the window: the pump reports them and the game ends through
// its orderly stop.
#pragma once

namespace tovra::platform::signals {

// From start to stop, each of the three is caught, except one the process
// was started ignoring (as under nohup, or in the background of a script),
// which stays ignored.
void catchStopSignals();
// Puts back what each signal did before catchStopSignals.
void restoreStopSignals();
// The stop signal that arrived since catchStopSignals, or 0.
int stopSignal();

}  // namespace tovra::platform::signals
