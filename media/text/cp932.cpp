// Code page 932 conversion by the project's own table (cp932_table.inc,
// made from glibc's "CP932" by tools/cp932_table.py), on every platform:
// Emscripten's iconv has no such code page, and one table gives the same
// text everywhere. It holds no state, so it converts at any time, even in
// the destructors of static objects at exit (the game's image loaders
// report through the console there).
#include "text/cp932.h"

#include <algorithm>

namespace tovra::text {

namespace {

struct CodePointCode {
    std::uint16_t codePoint;
    std::uint16_t code;
};

#include "text/cp932_table.inc"

constexpr char kReplacement[] = "\xEF\xBF\xBD";  // U+FFFD

constexpr std::size_t leadIndex(unsigned lead) { return lead <= 0x9F ? lead - 0x81 : lead - 0xE0 + (0xA0 - 0x81); }

// Every code point of the table is in the Basic Multilingual Plane.
void appendUtf8(std::string& out, char32_t codePoint) {
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out += static_cast<char>(0xC0 | codePoint >> 6);
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | codePoint >> 12);
        out += static_cast<char>(0x80 | (codePoint >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

}  // namespace

char32_t toUnicode(std::uint16_t code) {
    if (code <= 0xFF) return kSingleByteCodePoints[code];
    const unsigned lead = code >> 8;
    const unsigned trail = code & 0xFF;
    if (!isLeadByte(lead) || trail < 0x40 || trail > 0xFC) return 0;
    return kDoubleByteCodePoints[leadIndex(lead) * kTrailBytesPerLead + (trail - 0x40)];
}

std::uint16_t fromUnicode(char32_t codePoint) {
    const CodePointCode* end = std::end(kCodesByCodePoint);
    const CodePointCode* found =
        std::lower_bound(std::begin(kCodesByCodePoint), end, codePoint,
                         [](const CodePointCode& entry, char32_t wanted) { return entry.codePoint < wanted; });
    return found != end && found->codePoint == codePoint ? found->code : kInvalidCharacter;
}

std::string toUtf8(const char* cp932, std::size_t length) {
    const auto* text = reinterpret_cast<const unsigned char*>(cp932);
    std::string out;
    out.reserve(length + length / 2);
    for (std::size_t at = 0; at < length;) {
        // A byte that starts no character, a lead byte cut off by the end or
        // a pair the table lacks: mark the first byte and go on after it, as
        // iconv stops there.
        const Cp932Character character = characterAt(text, length, at);
        const char32_t codePoint = toUnicode(character.code);
        if (codePoint == 0 && character.code != 0) {
            out += kReplacement;
            ++at;
            continue;
        }
        appendUtf8(out, codePoint);
        at += static_cast<std::size_t>(character.length);
    }
    return out;
}

}  // namespace tovra::text
