#include "platform/input/keyboard.h"

#include <algorithm>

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
    for (int code = 0; code < kCodes; ++code) keys[code] = static_cast<char>(down_[code] | taps_.latched()[code]);
}

}  // namespace tovra::platform::input
