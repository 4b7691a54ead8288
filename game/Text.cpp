/*
 * Finds how many bytes to take so that typed text never splits a character.
 */
#include "game/Text.h"

#include "text/cp932.h"

std::size_t characterLength(const String& text, std::size_t at) {
    if (tovra::text::isLeadByte(static_cast<unsigned char>(text.data()[at])) && at + 1 < text.length()) {
        return 2;
    }
    return 1;
}
