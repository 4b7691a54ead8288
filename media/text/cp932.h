// Code page 932 text, character by character.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tovra::platform::fonts {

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
Cp932Character characterAt(const unsigned char* text, std::size_t length, std::size_t at);

// The Unicode code point of a character code, or 0 where code page 932
// assigns none (kInvalidCharacter among them).
char32_t toUnicode(std::uint16_t code);

}  // namespace tovra::platform::fonts
