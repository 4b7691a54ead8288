// Key codes and SDL's scancodes: the key code of each physical key.
#pragma once

namespace tovra::platform::input::sdl {

// The key code of the physical key that SDL reports under that scancode,
// or 0 for keys that have none.
int keyCodeForScancode(int scancode);
// The scancode that the keyboard state reports under that key code (0x1C
// for Return, ...), or 0, SDL's unknown scancode, when no key has it. The
// script's key verb injects keys through it.
int scancodeForKeyCode(int code);

}  // namespace tovra::platform::input::sdl
