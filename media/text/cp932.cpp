#include "text/cp932.h"

#include <string>

#include "text/console.h"

namespace tovra::platform::fonts {

namespace {

bool isLeadByte(unsigned byte) { return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC); }
bool isTrailByte(unsigned byte) { return byte >= 0x40 && byte <= 0xFC && byte != 0x7F; }

// The one code point that a piece of UTF-8 holds, else 0. The console
// passes the bytes through unconverted when iconv cannot convert at all;
// those are no UTF-8.
char32_t onlyCodePoint(const std::string& utf8) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(utf8.data());
    if (utf8.empty()) return 0;
    const unsigned lead = bytes[0];
    const std::size_t trailing = lead < 0x80                   ? 0
                                 : lead >= 0xC2 && lead < 0xE0 ? 1
                                 : lead >= 0xE0 && lead < 0xF0 ? 2
                                 : lead >= 0xF0 && lead < 0xF5 ? 3
                                                               : utf8.size();
    if (utf8.size() != trailing + 1) return 0;
    char32_t codePoint = trailing == 0 ? lead : lead & (0x3F >> trailing);
    for (std::size_t k = 1; k <= trailing; ++k) {
        if ((bytes[k] & 0xC0) != 0x80) return 0;
        codePoint = codePoint << 6 | (bytes[k] & 0x3F);
    }
    return codePoint;
}

}  // namespace

Cp932Character characterAt(const unsigned char* text, std::size_t length, std::size_t at) {
    const unsigned byte = text[at];
    if (!isLeadByte(byte)) return {static_cast<std::uint16_t>(byte), 1};
    if (at + 1 >= length || !isTrailByte(text[at + 1])) return {kInvalidCharacter, 1};
    return {static_cast<std::uint16_t>(byte << 8 | text[at + 1]), 2};
}

char32_t toUnicode(std::uint16_t code) {
    if (code == kInvalidCharacter) return 0;
    // The console's conversion is glibc's "CP932", Microsoft's table (its
    // "SHIFT_JIS" differs at 0x5C, 0x7E and in the NEC and IBM extensions).
    // It marks what it cannot convert with U+FFFD, which code page 932
    // itself never yields, and an unassigned pair becomes U+FFFD followed
    // by its trail byte: either way no single character.
    const char bytes[2] = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
    const char32_t codePoint = onlyCodePoint(code > 0xFF ? console::toUtf8(bytes, 2) : console::toUtf8(bytes + 1, 1));
    return codePoint == 0xFFFD ? 0 : codePoint;
}

}  // namespace tovra::platform::fonts
