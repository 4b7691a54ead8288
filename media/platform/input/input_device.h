// The input family's devices, brought up and taken down with the platform.
#pragma once

namespace tovra::platform::input {

// Called by dxlib_window_init after SDL is up, and lazily by the keyboard
// and joypad exports before init. 0 or -1.
int start();
void stop();
// True from a successful start() to stop().
bool started();
// Before and after each update's events: a key, mouse button or pad
// button that went down and up again between two updates reads down
// through the reads of one update, and up from the next (TapLatch).
void startUpdate();
void endUpdate();

}  // namespace tovra::platform::input
