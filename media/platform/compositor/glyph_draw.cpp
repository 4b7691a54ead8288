/*
 * Clips a mask's rectangle to the target's drawing area, then blends one colour through what
 * remains, row by row.
 */
#include "platform/compositor/glyph_draw.h"

#include <algorithm>

#include "platform/compositor/row_blend.h"

namespace tovra::platform::compositor {

void drawCoverage(BackBuffer& target, std::int64_t x, std::int64_t y, const CoverageMask& mask, std::uint16_t colour) {
    const unsigned alpha = static_cast<unsigned>(target.blendAlpha());
    const ClipRect& clip = target.clip();
    const std::int64_t left = std::max<std::int64_t>(x, clip.x1),
                       right = std::min<std::int64_t>(x + mask.width, clip.x2);
    const std::int64_t top = std::max<std::int64_t>(y, clip.y1),
                       bottom = std::min<std::int64_t>(y + mask.height, clip.y2);
    // Must come before drawRows, which marks rows as changed; fillRowMasked also expects an alpha
    // of at least 1.
    if (alpha == 0 || left >= right || top >= bottom) return;
    const DrawRows out = target.drawRows(static_cast<int>(top), static_cast<int>(bottom));
    const int count = static_cast<int>(right - left);
    for (std::int64_t row = top; row < bottom; ++row) {
        // Skips the clipped-off part: with x = -3, y = -2, width 10 and a clip from 0, row 0
        // starts at byte 2 * 10 + 3 = 23.
        const std::uint8_t* coverage = mask.coverage + (row - y) * mask.width + (left - x);
        fillRowMasked(out.at(row, left, count), colour, coverage, count, alpha);
    }
}

}  // namespace tovra::platform::compositor
