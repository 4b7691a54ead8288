#pragma once

#include <cstdint>

namespace Tovra {

// A colour as the framework keeps it; dxlib_color turns it into the screen's
// pixel value at the moment something is drawn with it.
struct Color {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
};

}  // namespace Tovra
