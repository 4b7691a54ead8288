#pragma once

#include <cstdint>

#include "framework/Color.h"
#include "framework/String.h"
#include "framework/font/Font.h"

namespace Tovra::Font {

// One line of text anchored at (x, y), y being the top of the text.
class TextLine {
public:
    std::int32_t align = 0;  // 0: starts at x, 1: centred on x, 2: ends at x
    bool edge = false;       // outlined
    Color edgeColor{0, 0, 0};
    Color color{255, 255, 255};
    String text{"TextLine"};
    FontSpec* font = nullptr;  // not owned
    std::uint8_t alpha = 255;
    std::int32_t x = 0;
    std::int32_t y = 0;

    virtual ~TextLine();

    // False, drawing nothing, without a font; false when the platform reports
    // a failed draw (a font that did not load among them).
    bool draw();
};

}  // namespace Tovra::Font
