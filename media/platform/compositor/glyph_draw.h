// Coverage masks (glyphs) onto the back buffer.
#pragma once

#include <cstdint>

#include "platform/compositor/back_buffer.h"

namespace tovra::platform::compositor {

struct CoverageMask {
    const std::uint8_t* coverage = nullptr;  // rows of width bytes, 0 (none) to 255 (full)
    int width = 0, height = 0;
};

// Paints colour through the mask with its top-left at (x, y), at the
// target's blend alpha and inside its drawing area.
void drawCoverage(BackBuffer& target, std::int64_t x, std::int64_t y, const CoverageMask& mask, std::uint16_t colour);

}  // namespace tovra::platform::compositor
