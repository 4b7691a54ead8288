#include "game/Text.h"

namespace {

bool isLeadByte(unsigned char byte) { return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC); }

}  // namespace

std::size_t characterLength(const String& text, std::size_t at) {
    if (isLeadByte(static_cast<unsigned char>(text.data()[at])) && at + 1 < text.length()) {
        return 2;
    }
    return 1;
}
