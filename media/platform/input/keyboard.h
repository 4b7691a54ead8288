// The keyboard as the key codes see it: one byte per code, kept from the
// key events of the pump.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>

#include "platform/input/tap_latch.h"

namespace tovra::platform::input {

// The key code of the physical key that SDL reports under that scancode,
// or 0 for keys that have none.
int keyCodeForScancode(int scancode);
// The scancode that the keyboard state reports under that key code (0x1C
// for Return, ...), or 0, SDL's unknown scancode, when no key has it. The
// script's key verb injects keys through it.
int scancodeForKeyCode(int code);

class Keyboard {
public:
    static constexpr int kCodes = 256;

    void setDown(int code, bool down);
    // Key-up events never come for keys released while the window was in
    // the background, so losing the focus lets go of everything, taps too.
    void releaseAll();
    // kCodes bytes, 1 where the key of that code is down or was tapped,
    // else 0.
    void copyTo(char* keys) const;
    TapLatch<std::bitset<kCodes>>& taps() { return taps_; }

private:
    std::array<std::uint8_t, kCodes> down_{};
    TapLatch<std::bitset<kCodes>> taps_;
};

Keyboard& keyboard();

}  // namespace tovra::platform::input
