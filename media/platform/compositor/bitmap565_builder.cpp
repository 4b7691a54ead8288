/*
 * Turns RGBA pixels into an RGB565 picture that carries an alpha plane only when a pixel needs
 * one. put() converts pixels and stores them straight in place, so rows may arrive in any order;
 * finish() then scans each row's alpha into runs, so that drawing need not test pixel by pixel.
 * finish() moves the picture out, which makes it the last call on a builder.
 */
#include "platform/compositor/bitmap565_builder.h"

#include "platform/compositor/back_buffer.h"

namespace tovra::platform::compositor {

Bitmap565Builder::Bitmap565Builder(int width, int height, bool hasAlpha, std::uint32_t key)
    : hasAlpha_(hasAlpha), key_(key) {
    bitmap_.width_ = width;
    bitmap_.height_ = height;
    // Rounded up to an even count: a width of 5 gives (5 + 1) & ~1 = 6. Only colour rows use the
    // stride; alpha rows are packed at the width.
    bitmap_.stride_ = (width + 1) & ~1;
    bitmap_.colour_.resize(static_cast<std::size_t>(bitmap_.stride_) * height);
}

void Bitmap565Builder::put(int y, int x, int step, const std::uint8_t* rgba, int count) {
    std::uint16_t* colourRow = bitmap_.colour_.data() + static_cast<std::size_t>(y) * bitmap_.stride_;
    const std::size_t rowStart = static_cast<std::size_t>(y) * bitmap_.width_;
    for (int i = 0; i < count; ++i, x += step) {
        const std::uint8_t* pixel = rgba + 4 * i;
        colourRow[x] = rgb565(pixel[0], pixel[1], pixel[2]);
        const std::uint32_t colour = std::uint32_t{pixel[0]} << 16 | std::uint32_t{pixel[1]} << 8 | pixel[2];
        const std::uint8_t alpha = hasAlpha_ ? pixel[3] : colour == key_ ? 0 : 255;
        // The alpha plane comes with the first pixel that is not opaque: an
        // opaque picture never has one.
        if (alpha != 255 && bitmap_.alpha_.empty()) {
            // Filled with 255 because the pixels put before this one were all opaque.
            bitmap_.alpha_.assign(static_cast<std::size_t>(bitmap_.width_) * bitmap_.height_, 255);
        }
        if (!bitmap_.alpha_.empty()) bitmap_.alpha_[rowStart + x] = alpha;
    }
}

Bitmap565 Bitmap565Builder::finish() {
    const int width = bitmap_.width_, height = bitmap_.height_;
    bitmap_.rowRuns_.reserve(static_cast<std::size_t>(height) + 1);
    bitmap_.rowRuns_.push_back(0);
    for (int y = 0; y < height; ++y) {
        if (bitmap_.alpha_.empty()) {
            if (width > 0) bitmap_.runs_.push_back({0, width, true});
        } else {
            const std::uint8_t* line = bitmap_.alpha_.data() + static_cast<std::size_t>(y) * width;
            for (int x = 0; x < width;) {
                const auto kind = [](std::uint8_t a) { return a == 0 ? 0 : a == 255 ? 1 : 2; };
                const int k = kind(line[x]);
                int end = x + 1;
                while (end < width && kind(line[end]) == k) ++end;
                // Transparent stretches get no run: alphas 0 0 255 255 128 give {2, 2, true} and
                // {4, 1, false}.
                if (k != 0) bitmap_.runs_.push_back({x, end - x, k == 1});
                x = end;
            }
        }
        // Row y owns the runs from rowRuns_[y] up to rowRuns_[y + 1]; the two are equal for a
        // wholly transparent row.
        bitmap_.rowRuns_.push_back(bitmap_.runs_.size());
    }
    return std::move(bitmap_);
}

}  // namespace tovra::platform::compositor
