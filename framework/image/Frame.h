#pragma once

#include <cstdint>

#include "framework/image/Loader.h"
#include "framework/image/Sprite.h"

namespace Tovra::Image {

// A nine-slice panel: a 3 by 3 grid of equal cells in the picture gives the
// corners (drawn at their size) and the edges and centre (stretched). The
// panel is (columns + 2) cells wide and (rows + 2) cells high.
class Frame {
private:
    Sprite piece;  // reused for each of the nine pieces

public:
    std::uint8_t alpha = 255;
    std::int32_t srcX = 0;  // top-left of the cell grid in the picture
    std::int32_t srcY = 0;
    std::int32_t cellWidth = 0;
    std::int32_t cellHeight = 0;
    std::int32_t x = 0;  // top-left of the panel on the screen
    std::int32_t y = 0;
    std::int32_t columns = 0;  // middle cells across
    std::int32_t rows = 0;     // middle cells down
    Loader* image = nullptr;   // not owned

    virtual ~Frame();

    // Always true: an unloaded picture simply draws nothing.
    bool draw();
};

}  // namespace Tovra::Image
