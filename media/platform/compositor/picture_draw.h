// Pictures onto the back buffer.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/compositor/back_buffer.h"
#include "platform/compositor/bitmap565.h"

namespace tovra::platform::compositor {

struct Placement {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;                   // destination corners, in either order
    int srcX = 0, srcY = 0, srcWidth = 0, srcHeight = 0;  // source rectangle; sizes positive
    bool operator==(const Placement&) const = default;
};

// A stretched or mirrored draw gathers each source row it needs once into
// these, then composes them like an unscaled row. Kept by whoever draws
// (the draw list), so that their memory is reused from draw to draw.
struct ScratchRow {
    std::vector<std::int64_t> columns;
    std::vector<std::uint16_t> colour;
    std::vector<std::uint8_t> alpha;
};

// Draws the source rectangle stretched onto the destination with
// nearest-neighbour sampling, mirrored along an axis whose second corner
// comes first, at the target's blend alpha and inside its drawing area.
// Parts of the source rectangle outside the bitmap draw nothing.
void drawBitmap(BackBuffer& target, const Bitmap565& bitmap, const Placement& placement, ScratchRow& scratch);

}  // namespace tovra::platform::compositor
