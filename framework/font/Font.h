#pragma once

#include <cstdint>

#include "framework/String.h"

namespace Tovra::Font {

// The platform's thickness and type values by index, read from the library's
// data at start-up. Thickness index 0 is the default, k + 1 is thickness k;
// type index 0 is plain glyphs, then edge, antialias4, antialias4_edge,
// antialias8, antialias8_edge.
extern const std::int32_t thicknessTable[11];
extern const std::int32_t typeTable[6];

// Describes a font and holds its platform handle. The owner frees the handle
// with dxlib_font_free when it is done with it.
struct FontSpec {
    String face{"MS Pゴシック"};
    std::int32_t size = 16;  // pixels; also the line height of a text area
    std::int32_t thicknessIndex = 0;
    std::int32_t typeIndex = 0;
    std::int32_t handle = -1;  // -1 while not loaded

    // Out of line, so the face is encoded once, as the framework's texts are.
    FontSpec();

    // Sets handle from the platform; false when it gives -1 or an index lies
    // outside its table (then handle is -1 and nothing is asked).
    bool load();
};

}  // namespace Tovra::Font
