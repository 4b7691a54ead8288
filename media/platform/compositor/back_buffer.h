// The RGB565 back buffer that every draw call composes into, with the
// state of the draw being composed (drawing area, blend opacity), and what
// changed in it since the frame last shown: every draw marks the rows it
// touched, and taking the changes keeps of those only the rows whose pixels
// differ from a copy of that frame (a game redraws its whole screen each
// frame, most of it the same). Rows whose change is known otherwise (the
// draw list knows where its calls differ from the last frame's) are taken
// as they are, without the comparison or the copy, which for a frame that
// changes everywhere cost as much as composing it.
// - Owned by the draw list (draw_list.h), which alone writes it and keeps
//   the program's drawing state; the rest of the library reads it.
// - Pixels are written only through DrawRows, which marks the rows it opens
//   before it hands out any of them: a write outside those rows would never
//   be shown, so checked builds stop at one.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace tovra::platform::compositor {

struct ClipRect {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // half-open: x1 <= x < x2
    bool operator==(const ClipRect&) const = default;
};

struct RowSpan {
    int first = 0, last = 0;  // half-open: first <= row < last
    bool operator==(const RowSpan&) const = default;
};

// Rows first..last (half-open) of a buffer open to one draw, every one of
// them marked drawn. at() is the only way to their pixels; in checked
// builds (debug, sanitizers, fuzzing) it stops the program when asked for
// pixels outside the rows or the row's width.
class DrawRows {
public:
    int first() const { return first_; }
    int last() const { return last_; }
    int width() const { return width_; }
    // count pixels of row y from column x on.
    std::uint16_t* at(std::int64_t y, std::int64_t x, [[maybe_unused]] std::int64_t count) const {
#ifdef TOVRA_CHECKED_DRAWS
        if (y < first_ || y >= last_ || x < 0 || count < 0 || x + count > width_) outside(y, x, count);
#endif
        return pixels_ + y * width_ + x;
    }

private:
    friend class BackBuffer;
    DrawRows(std::uint16_t* pixels, int width, int first, int last)
        : pixels_(pixels), width_(width), first_(first), last_(last) {}
    [[noreturn]] void outside(std::int64_t y, std::int64_t x, std::int64_t count) const;

    std::uint16_t* pixels_;
    int width_, first_, last_;
};

class BackBuffer {
public:
    // A buffer of that size cleared to black, drawing area the whole buffer,
    // blend opacity 255. False when a side is not positive.
    bool create(int width, int height);
    void destroy();
    bool valid() const;

    int width() const;
    int height() const;
    const std::uint16_t* pixels() const;
    // Rows firstRow..lastRow (exclusive, clamped to the buffer) to draw
    // into, marked as drawn.
    DrawRows drawRows(int firstRow, int lastRow);
    int strideBytes() const;

    // Rows firstRow..lastRow (exclusive, clamped) may differ from the frame
    // at the last take: the next take gives them whatever their pixels.
    void markChanged(int firstRow, int lastRow);

    // The rows that differ from the frame at the last call, in order, joined
    // where they touch; that frame is then this one. The first call after
    // create() gives every row, since no frame was shown before. Rows that
    // no draw touched are not compared, so a frame drawn by nothing costs
    // nothing.
    const std::vector<RowSpan>& takeChangedRows();

    // The drawing area of the draw being composed, ordered and clamped.
    void setClip(const ClipRect& clip);
    const ClipRect& clip() const;

    // 255 under the normal blend mode; 0..255 under the alpha blend mode
    // (values outside are clamped).
    void setBlendAlpha(int alpha);
    int blendAlpha() const;

    // The whole buffer, whatever the drawing area; or only the area given.
    void fill(std::uint16_t colour);
    void fill(std::uint16_t colour, const ClipRect& area);

private:
    int width_ = 0, height_ = 0;
    std::vector<std::uint16_t> pixels_;
    enum RowMark : std::uint8_t { kUntouched, kDrawn, kChanged };
    std::vector<std::uint8_t> rowMarks_;  // since the last take
    // The frame of the last take, where the row's copy is current: a row
    // taken as marked changed is not copied.
    std::unique_ptr<std::uint16_t[]> shownFrame_;
    std::vector<std::uint8_t> shownCurrent_;  // 1 for a row whose copy in shownFrame_ is current
    std::vector<RowSpan> changedRows_;
    ClipRect clip_;
    int blendAlpha_ = 255;
};

inline std::uint16_t rgb565(int red, int green, int blue) {
    return static_cast<std::uint16_t>(((red & 0xF8) << 8) | ((green & 0xFC) << 3) | ((blue & 0xFF) >> 3));
}

}  // namespace tovra::platform::compositor
