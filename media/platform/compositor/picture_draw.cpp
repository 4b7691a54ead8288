#include "platform/compositor/picture_draw.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/compositor/pixman_image.h"
#include "platform/compositor/row_blend.h"

namespace tovra::platform::compositor {

namespace {

// The source index along one axis for each destination step. Step i of a
// destination of length steps samples floor((i + 1/2) * srcLength / length),
// the source pixel under the step's centre, so that an enlargement repeats
// every pixel equally often. Walked incrementally: the division is done once.
class AxisWalk {
public:
    AxisWalk(std::int64_t length, int srcStart, int srcLength, bool mirrored, std::int64_t first)
        : srcStart_(srcStart),
          srcLast_(std::int64_t{srcStart} + srcLength - 1),
          mirrored_(mirrored),
          denominator_(2 * length),
          step_(2 * std::int64_t{srcLength} / denominator_),
          stepRemainder_(2 * std::int64_t{srcLength} % denominator_) {
        // Up to 2^33 times 2^31: beyond 64 bits.
        const __int128 numerator = static_cast<__int128>(2 * first + 1) * srcLength;
        quotient_ = static_cast<std::int64_t>(numerator / denominator_);
        remainder_ = static_cast<std::int64_t>(numerator % denominator_);
    }

    std::int64_t index() const { return mirrored_ ? srcLast_ - quotient_ : srcStart_ + quotient_; }
    void next() {
        quotient_ += step_;
        remainder_ += stepRemainder_;
        if (remainder_ >= denominator_) {
            remainder_ -= denominator_;
            ++quotient_;
        }
    }

private:
    std::int64_t srcStart_, srcLast_;
    bool mirrored_;
    std::int64_t denominator_, step_, stepRemainder_;
    std::int64_t quotient_ = 0, remainder_ = 0;
};

// count pixels of a bitmap row from srcColumn, composed at out by runs.
void composeRuns(std::uint16_t* out, const Bitmap565& bitmap, int srcRow, int srcColumn, int count, unsigned alpha) {
    const std::uint16_t* colour = bitmap.row(srcRow);
    const std::uint8_t* pixelAlpha = bitmap.alphaRow(srcRow);
    const int end = srcColumn + count;
    for (const Bitmap565::Run& run : bitmap.runs(srcRow)) {
        if (run.start >= end) break;
        const int from = std::max(run.start, srcColumn), to = std::min(run.start + run.length, end);
        if (from >= to) continue;
        std::uint16_t* target = out + (from - srcColumn);
        if (run.opaque) {
            blendRow(target, colour + from, to - from, alpha);
        } else {
            blendRowMasked(target, colour + from, pixelAlpha + from, to - from, alpha);
        }
    }
}

// Whether one opaque run covers the columns first..last of a row.
bool opaqueBetween(const Bitmap565& bitmap, int srcRow, int first, int last) {
    if (!bitmap.alphaRow(srcRow)) return true;
    for (const Bitmap565::Run& run : bitmap.runs(srcRow)) {
        if (run.start + run.length <= first) continue;
        return run.opaque && run.start <= first && run.start + run.length > last;
    }
    return false;
}

// ---- Opaque copies through pixman ------------------------------------------

// Copies rows rowBegin..rowEnd, columns x..x + count of the target from the
// bitmap's rows rowOffset further down, from column srcColumn on, with
// pixman's SRC operator. False, with nothing drawn, when pixman cannot take
// the images.
bool copyWithPixman(BackBuffer& target, const Bitmap565& bitmap, std::int64_t x, int srcColumn, int count,
                    std::int64_t rowBegin, std::int64_t rowEnd, std::int64_t rowOffset) {
    const std::int64_t first = std::max(rowBegin, -rowOffset);
    const std::int64_t last = std::min(rowEnd, bitmap.height() - rowOffset);
    if (first >= last) return true;
    const PixmanImage source(wrapRgb565(bitmap.row(0), bitmap.width(), bitmap.height(), bitmap.stride()));
    if (!source.image) return false;
    // pixman sees the rows opened and no others.
    const DrawRows rows = target.drawRows(static_cast<int>(first), static_cast<int>(last));
    const int height = rows.last() - rows.first();
    const PixmanImage destination(
        wrapRgb565(rows.at(rows.first(), 0, rows.width()), rows.width(), height, rows.width()));
    if (!destination.image) return false;
    pixman_image_composite32(PIXMAN_OP_SRC, source.image, nullptr, destination.image, srcColumn,
                             static_cast<int>(first + rowOffset), 0, 0, static_cast<int>(x), 0, count, height);
    return true;
}

}  // namespace

void drawBitmap(BackBuffer& target, const Bitmap565& bitmap, const Placement& placement, ScratchRow& scratch) {
    const unsigned alpha = static_cast<unsigned>(target.blendAlpha());
    if (alpha == 0) return;
    const Placement& p = placement;
    const bool mirrorX = p.x2 < p.x1, mirrorY = p.y2 < p.y1;
    const std::int64_t left = std::min(p.x1, p.x2), top = std::min(p.y1, p.y2);
    const std::int64_t width = std::int64_t{std::max(p.x1, p.x2)} - left;
    const std::int64_t height = std::int64_t{std::max(p.y1, p.y2)} - top;
    const ClipRect& clip = target.clip();
    std::int64_t columnBegin = std::max<std::int64_t>(left, clip.x1);
    std::int64_t columnEnd = std::min<std::int64_t>(left + width, clip.x2);
    const std::int64_t rowBegin = std::max<std::int64_t>(top, clip.y1);
    const std::int64_t rowEnd = std::min<std::int64_t>(top + height, clip.y2);
    if (columnBegin >= columnEnd || rowBegin >= rowEnd) return;

    AxisWalk rows(height, p.srcY, p.srcHeight, mirrorY, rowBegin - top);

    // Where each draw goes, as the draw benchmark measured it: pixman's
    // copies of RGB565 rows are as fast as ours, so an unscaled opaque
    // picture at full opacity goes to pixman. Our own loops take the rest:
    // every blend (keyed, with alpha or at a constant opacity), where pixman
    // falls onto generic paths several times slower, stretched or not; and
    // mirrored or stretched copies, which pixman takes through a transform:
    // its nearest-neighbour path enlarges more slowly than our gathered
    // rows, and its 16.16 steps would sample other pixels than ours at most
    // ratios.
    if (!mirrorX && width == p.srcWidth) {
        // Unscaled columns lie a fixed offset from the destination's.
        const std::int64_t offset = p.srcX - left;
        columnBegin = std::max(columnBegin, -offset);
        columnEnd = std::min(columnEnd, bitmap.width() - offset);
        if (columnBegin >= columnEnd) return;
        const int count = static_cast<int>(columnEnd - columnBegin);
        const int srcColumn = static_cast<int>(columnBegin + offset);
        if (!bitmap.alphaRow(0) && alpha == 255 && !mirrorY && height == p.srcHeight &&
            copyWithPixman(target, bitmap, columnBegin, srcColumn, count, rowBegin, rowEnd, p.srcY - top)) {
            return;
        }
        // Rows are marked as drawn only here, where the draw is sure to write
        // into them: a draw that misses the picture leaves the frame's
        // changed rows as they were.
        const DrawRows out = target.drawRows(static_cast<int>(rowBegin), static_cast<int>(rowEnd));
        for (std::int64_t y = rowBegin; y < rowEnd; ++y, rows.next()) {
            const std::int64_t srcRow = rows.index();
            if (srcRow < 0 || srcRow >= bitmap.height()) continue;
            composeRuns(out.at(y, columnBegin, count), bitmap, static_cast<int>(srcRow), srcColumn, count, alpha);
        }
        return;
    }

    scratch.columns.clear();
    AxisWalk columns(width, p.srcX, p.srcWidth, mirrorX, columnBegin - left);
    for (std::int64_t x = columnBegin; x < columnEnd; ++x, columns.next()) scratch.columns.push_back(columns.index());
    // The walk is monotonic, so the columns that fall on the bitmap are one
    // stretch in the middle.
    const auto onBitmap = [&](std::int64_t column) { return column >= 0 && column < bitmap.width(); };
    std::size_t first = 0, last = scratch.columns.size();
    while (first < last && !onBitmap(scratch.columns[first])) ++first;
    while (last > first && !onBitmap(scratch.columns[last - 1])) --last;
    if (first == last) return;
    const DrawRows out = target.drawRows(static_cast<int>(rowBegin), static_cast<int>(rowEnd));
    const int count = static_cast<int>(last - first);
    const int lowest = static_cast<int>(std::min(scratch.columns[first], scratch.columns[last - 1]));
    const int highest = static_cast<int>(std::max(scratch.columns[first], scratch.columns[last - 1]));
    scratch.colour.resize(count);
    scratch.alpha.resize(count);

    std::int64_t gathered = -1;
    bool opaque = false;
    for (std::int64_t y = rowBegin; y < rowEnd; ++y, rows.next()) {
        const std::int64_t srcRow = rows.index();
        if (srcRow < 0 || srcRow >= bitmap.height()) continue;
        const int row = static_cast<int>(srcRow);
        if (srcRow != gathered) {
            const std::uint16_t* colour = bitmap.row(row);
            for (int i = 0; i < count; ++i) scratch.colour[i] = colour[scratch.columns[first + i]];
            opaque = opaqueBetween(bitmap, row, lowest, highest);
            if (!opaque) {
                const std::uint8_t* pixelAlpha = bitmap.alphaRow(row);
                for (int i = 0; i < count; ++i) scratch.alpha[i] = pixelAlpha[scratch.columns[first + i]];
            }
            gathered = srcRow;
        }
        std::uint16_t* destination = out.at(y, columnBegin + static_cast<std::int64_t>(first), count);
        if (opaque) {
            blendRow(destination, scratch.colour.data(), count, alpha);
        } else {
            blendRowMasked(destination, scratch.colour.data(), scratch.alpha.data(), count, alpha);
        }
    }
}

}  // namespace tovra::platform::compositor
