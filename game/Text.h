// Small helpers for the game's code page 932 texts.
#pragma once

#include <cstddef>

#include "framework/String.h"

// The parts (texts, Strings, integers in decimal) one after the other.
template <typename... Parts>
String joined(const Parts&... parts) {
    String text;
    ((text += parts), ...);
    return text;
}

// Bytes of the character that starts at byte at of text: 2 for a lead byte
// of a double-byte character with its second byte present, otherwise 1. Text
// is typed out character by character, never as a lone lead byte.
std::size_t characterLength(const String& text, std::size_t at);
