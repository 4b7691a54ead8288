// The input family's side of the event pump.
#pragma once

union SDL_Event;

namespace tovra::platform::input {

// Called by dxlib_window_init after SDL is up; registers the script verbs.
// Also called lazily by the keyboard and joypad exports before init. 0 or -1.
int start();
void stop();
// True from a successful start() to stop().
bool started();
// Every event the pump takes from SDL, real or pushed by the script.
void handleEvent(const SDL_Event& event);
// The SDL_Scancode that the keyboard state reports under that key code
// (0x1C for Return, ...), or 0 (SDL_SCANCODE_UNKNOWN) when no key has it.
// The script's key verb injects keys through it.
int scancodeForKeyCode(int code);

// The input family's script verbs: mouse, mouse-button, wheel, window-size,
// focus-lost and the joypad-... verbs.
void registerInputVerbs();

}  // namespace tovra::platform::input
