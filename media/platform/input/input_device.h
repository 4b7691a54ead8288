// The input family's side of the event pump.
#pragma once

union SDL_Event;

namespace tovra::platform::input {

// Called by dxlib_window_init after SDL is up.
// Also called lazily by the keyboard and joypad exports before init. 0 or -1.
int start();
void stop();
// True from a successful start() to stop().
bool started();
// Every event the pump takes from SDL, real or pushed by the script.
void handleEvent(const SDL_Event& event);

}  // namespace tovra::platform::input
