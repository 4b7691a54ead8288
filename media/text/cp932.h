// Code page 932 text, the game's encoding in memory: its byte classes,
// character by character, and its conversion for glyphs and for the
// operating system's UTF-8 (terminal, paths, window title).
//
// The byte tests and the character walk are portable and header-only, so
// the framework and the game use them too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace tovra::text {

// A byte that opens a two-byte character.
constexpr bool isLeadByte(unsigned char byte) {
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}
// A byte that may close a two-byte character.
constexpr bool isTrailByte(unsigned char byte) { return byte >= 0x40 && byte <= 0xFC && byte != 0x7F; }

struct Cp932Character {
    // A single byte, or lead byte << 8 | trail byte.
    std::uint16_t code = 0;
    int length = 1;
};

// A lead byte without a trail byte after it. 0xFF leads no character, so
// no real code takes this value.
constexpr std::uint16_t kInvalidCharacter = 0xFFFF;

// The character that starts at text[at] (at < length). A lead byte whose
// next byte is missing or is no trail byte stands alone as
// kInvalidCharacter; nothing is read at or past length.
constexpr Cp932Character characterAt(const unsigned char* text, std::size_t length, std::size_t at) {
    const unsigned char byte = text[at];
    if (!isLeadByte(byte)) return {byte, 1};
    if (at + 1 >= length || !isTrailByte(text[at + 1])) return {kInvalidCharacter, 1};
    return {static_cast<std::uint16_t>(byte << 8 | text[at + 1]), 2};
}

// The Unicode code point of a character code, or 0 where code page 932
// assigns none (kInvalidCharacter among them).
char32_t toUnicode(std::uint16_t code);

// The code that writes a code point in code page 932, or kInvalidCharacter
// where it has none. Several codes read as some code points (the NEC and IBM
// copies of a character): this is the one Microsoft's converter writes.
std::uint16_t fromUnicode(char32_t codePoint);

// Code page 932 text as UTF-8; a byte sequence that is not code page 932
// becomes U+FFFD. Reads exactly length bytes.
std::string toUtf8(const char* cp932, std::size_t length);

}  // namespace tovra::text
