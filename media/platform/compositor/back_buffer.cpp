/*
 * Keeps RGB565 pixels in one array without padding and works out, row by row, which of them have
 * to be shown again. Drawing opens rows through drawRows(), which marks them, while markChanged()
 * sets a stronger mark. takeChangedRows() then turns the marks into spans and resets them, using
 * its copy of earlier rows to drop drawn rows that came out the same. The clip and blend alpha are
 * only stored here; fill() heeds neither.
 */
#include "platform/compositor/back_buffer.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace tovra::platform::compositor {

// The size is checked before anything is stored, so a refused call leaves an existing buffer as it
// was.
bool BackBuffer::create(int width, int height) {
    if (width <= 0 || height <= 0) return false;
    width_ = width;
    height_ = height;
    pixels_.assign(static_cast<std::size_t>(width) * height, 0);
    // Nothing was shown yet: every row is a change, and is copied to be
    // compared with the next frame.
    rowMarks_.assign(height, kDrawn);
    // Left unset (new without braces), as every row is copied in before it is compared.
    shownFrame_.reset(new std::uint16_t[pixels_.size()]);
    shownCurrent_.assign(height, 0);
    clip_ = {0, 0, width, height};
    blendAlpha_ = 255;
    return true;
}

void BackBuffer::destroy() {
    width_ = height_ = 0;
    pixels_ = {};
    rowMarks_ = {};
    shownFrame_ = {};
    shownCurrent_ = {};
    changedRows_ = {};
    clip_ = {};
    blendAlpha_ = 255;
}

bool BackBuffer::valid() const { return !pixels_.empty(); }
int BackBuffer::width() const { return width_; }
int BackBuffer::height() const { return height_; }
const std::uint16_t* BackBuffer::pixels() const { return pixels_.data(); }
int BackBuffer::strideBytes() const { return width_ * static_cast<int>(sizeof(std::uint16_t)); }

void DrawRows::outside(std::int64_t y, std::int64_t x, std::int64_t count) const {
    std::fprintf(stderr, "draw outside its rows: row %lld, columns %lld..%lld, open rows %d..%d of width %d\n",
                 static_cast<long long>(y), static_cast<long long>(x), static_cast<long long>(x + count), first_, last_,
                 width_);
    std::abort();
}

DrawRows BackBuffer::drawRows(int firstRow, int lastRow) {
    firstRow = std::clamp(firstRow, 0, height_);
    // Clamping against firstRow makes a reversed range empty: on 480 rows, (300, 200) opens
    // 300..300 and marks nothing.
    lastRow = std::clamp(lastRow, firstRow, height_);
    // The higher mark wins, so drawing into a row already marked kChanged does not bring it back
    // to kDrawn.
    for (int row = firstRow; row < lastRow; ++row) rowMarks_[row] = std::max<std::uint8_t>(rowMarks_[row], kDrawn);
    return {pixels_.data(), width_, firstRow, lastRow};
}

void BackBuffer::markChanged(int firstRow, int lastRow) {
    firstRow = std::clamp(firstRow, 0, height_);
    lastRow = std::clamp(lastRow, firstRow, height_);
    std::fill(rowMarks_.begin() + firstRow, rowMarks_.begin() + lastRow, kChanged);
}

const std::vector<RowSpan>& BackBuffer::takeChangedRows() {
    changedRows_.clear();
    if (!valid()) return changedRows_;
    const std::size_t rowBytes = static_cast<std::size_t>(strideBytes());
    for (int row = 0; row < height_; ++row) {
        const std::uint8_t mark = rowMarks_[row];
        if (mark == kUntouched) continue;
        rowMarks_[row] = kUntouched;
        const std::uint16_t* now = pixels_.data() + static_cast<std::size_t>(row) * width_;
        std::uint16_t* shown = shownFrame_.get() + static_cast<std::size_t>(row) * width_;
        if (mark == kChanged) {
            // The row is given without being copied, so its old copy is stale. A later take that
            // finds the row only drawn has nothing to compare with: it gives the row even if the
            // pixels are the same, and renews the copy.
            shownCurrent_[row] = 0;
        } else if (shownCurrent_[row] && std::memcmp(now, shown, rowBytes) == 0) {
            continue;
        } else {
            std::memcpy(shown, now, rowBytes);
            shownCurrent_[row] = 1;
        }
        // Rows come in ascending order, so only the last span can grow: rows 3, 4 and 7 become {3,
        // 5} and {7, 8}.
        if (!changedRows_.empty() && changedRows_.back().last == row) {
            ++changedRows_.back().last;
        } else {
            changedRows_.push_back({row, row + 1});
        }
    }
    return changedRows_;
}

void BackBuffer::setClip(const ClipRect& clip) { clip_ = clip; }
const ClipRect& BackBuffer::clip() const { return clip_; }

void BackBuffer::setBlendAlpha(int alpha) { blendAlpha_ = std::clamp(alpha, 0, 255); }
int BackBuffer::blendAlpha() const { return blendAlpha_; }

void BackBuffer::fill(std::uint16_t colour) { fill(colour, {0, 0, width_, height_}); }

void BackBuffer::fill(std::uint16_t colour, const ClipRect& area) {
    const int left = std::max(area.x1, 0), right = std::min(area.x2, width_);
    const int top = std::max(area.y1, 0), bottom = std::min(area.y2, height_);
    // Returning before drawRows() keeps an area outside the buffer from marking rows.
    if (left >= right || top >= bottom) return;
    const DrawRows rows = drawRows(top, bottom);
    const int count = right - left;
    std::uint16_t* first = rows.at(top, left, count);
    // One row, then copies of it: a copy runs at the speed of memory, a loop
    // of 16-bit stores at a fraction of it.
    std::fill_n(first, count, colour);
    const std::size_t bytes = static_cast<std::size_t>(count) * sizeof *first;
    for (int row = top + 1; row < bottom; ++row) std::memcpy(rows.at(row, left, count), first, bytes);
}

}  // namespace tovra::platform::compositor
