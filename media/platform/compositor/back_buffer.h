// The RGB565 back buffer that every draw call composes into, with the
// drawing state that applies to all of them (drawing area, blend opacity).
#pragma once

#include <cstdint>
#include <vector>

namespace tovra::platform {

struct ClipRect {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // half-open: x1 <= x < x2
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
    std::uint16_t* pixels();
    const std::uint16_t* pixels() const;
    int strideBytes() const;

    // Drawing area of dxlib_window_view, already ordered and clamped.
    void setClip(const ClipRect& clip);
    const ClipRect& clip() const;

    // 255 under the normal blend mode; 0..255 under the alpha blend mode
    // (values outside are clamped).
    void setBlendAlpha(int alpha);
    int blendAlpha() const;

    void fill(std::uint16_t colour);
    // The colour of dxlib_window_background_fill: black until set, and again
    // after destroy().
    void setBackgroundColour(std::uint16_t colour);
    std::uint16_t backgroundColour() const;

private:
    int width_ = 0, height_ = 0;
    std::vector<std::uint16_t> pixels_;
    ClipRect clip_;
    int blendAlpha_ = 255;
    std::uint16_t background_ = 0;
};

BackBuffer& backBuffer();

inline std::uint16_t rgb565(int red, int green, int blue) {
    return static_cast<std::uint16_t>(((red & 0xF8) << 8) | ((green & 0xFC) << 3) | ((blue & 0xFF) >> 3));
}

}  // namespace tovra::platform
