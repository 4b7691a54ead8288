#include "platform/input/keyboard.h"

#include <algorithm>
#include <cstring>

namespace tovra::platform::input {

void Keyboard::setDown(int code, bool down) {
    if (code <= 0 || code >= kCodes) return;
    down_[code] = down ? 1 : 0;
    if (down) taps_.press(std::bitset<kCodes>().set(code));
}

void Keyboard::releaseAll() {
    down_.fill(0);
    taps_.clear();
}

void Keyboard::copyTo(char* keys) const {
    // Read every frame, and taps are rare: the held keys at once, the bits
    // of the taps only when there are any.
    std::memcpy(keys, down_.data(), kCodes);
    const std::bitset<kCodes>& tapped = taps_.latched();
    if (tapped.none()) return;
    for (int code = 0; code < kCodes; ++code) {
        if (tapped[code]) keys[code] = 1;
    }
}

}  // namespace tovra::platform::input
