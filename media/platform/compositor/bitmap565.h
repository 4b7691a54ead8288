// A picture in the form that composes fastest onto the RGB565 back buffer:
// RGB565 colours in rows padded to whole 32-bit words (the row stride that
// pixman needs to copy from them), an alpha plane only when some pixel is
// not opaque, and per row the runs of opaque and of translucent pixels, so
// that drawing copies opaque runs whole and skips transparent pixels without
// looking at them.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace tovra::platform::compositor {

class Bitmap565 {
public:
    struct Run {
        int start = 0, length = 0;
        bool opaque = false;  // else translucent: some alpha of 1..254
    };

    Bitmap565() = default;
    // From 8-bit RGBA. A picture with alpha of its own keeps it; any other
    // becomes transparent exactly where its colour is the key (0xRRGGBB).
    static Bitmap565 fromRgba(const std::uint8_t* rgba, int width, int height, bool hasAlpha, std::uint32_t key);

    int width() const { return width_; }
    int height() const { return height_; }
    const std::uint16_t* row(int y) const { return colour_.data() + static_cast<std::size_t>(y) * stride_; }
    // Pixels from one row to the next: width rounded up to even.
    int stride() const { return stride_; }
    // Null when every pixel is opaque.
    const std::uint8_t* alphaRow(int y) const {
        return alpha_.empty() ? nullptr : alpha_.data() + static_cast<std::size_t>(y) * width_;
    }
    // The row's runs left to right; pixels between them are transparent.
    std::span<const Run> runs(int y) const { return {runs_.data() + rowRuns_[y], runs_.data() + rowRuns_[y + 1]}; }

private:
    friend class Bitmap565Builder;

    int width_ = 0, height_ = 0, stride_ = 0;
    std::vector<std::uint16_t> colour_;
    std::vector<std::uint8_t> alpha_;
    std::vector<Run> runs_;
    std::vector<std::size_t> rowRuns_;  // row y's runs are [rowRuns_[y], rowRuns_[y + 1])
};

}  // namespace tovra::platform::compositor
