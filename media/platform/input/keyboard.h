// The keyboard as the key codes see it: one byte per code, kept from the
// key events of the pump.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>

#include "platform/input/tap_latch.h"

namespace tovra::platform::input {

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

}  // namespace tovra::platform::input
