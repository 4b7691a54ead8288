#include "platform/compositor/bitmap565.h"

#include <algorithm>

#include "platform/compositor/back_buffer.h"

namespace tovra::platform::compositor {

Bitmap565 Bitmap565::fromRgba(const std::uint8_t* rgba, int width, int height, bool hasAlpha, std::uint32_t key) {
    Bitmap565 bitmap;
    bitmap.width_ = width;
    bitmap.height_ = height;
    bitmap.stride_ = (width + 1) & ~1;
    const std::size_t count = static_cast<std::size_t>(width) * height;
    bitmap.colour_.resize(static_cast<std::size_t>(bitmap.stride_) * height);
    std::vector<std::uint8_t> alpha(count);
    for (int y = 0; y < height; ++y) {
        std::uint16_t* colourRow = bitmap.colour_.data() + static_cast<std::size_t>(y) * bitmap.stride_;
        for (int x = 0; x < width; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * width + x;
            const std::uint8_t* pixel = rgba + 4 * i;
            colourRow[x] = rgb565(pixel[0], pixel[1], pixel[2]);
            if (hasAlpha) {
                alpha[i] = pixel[3];
            } else {
                const std::uint32_t colour = std::uint32_t{pixel[0]} << 16 | std::uint32_t{pixel[1]} << 8 | pixel[2];
                alpha[i] = colour == key ? 0 : 255;
            }
        }
    }

    bitmap.rowRuns_.reserve(static_cast<std::size_t>(height) + 1);
    bitmap.rowRuns_.push_back(0);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* line = alpha.data() + static_cast<std::size_t>(y) * width;
        for (int x = 0; x < width;) {
            const auto kind = [](std::uint8_t a) { return a == 0 ? 0 : a == 255 ? 1 : 2; };
            const int k = kind(line[x]);
            int end = x + 1;
            while (end < width && kind(line[end]) == k) ++end;
            if (k != 0) bitmap.runs_.push_back({x, end - x, k == 1});
            x = end;
        }
        bitmap.rowRuns_.push_back(bitmap.runs_.size());
    }
    const bool opaque = std::all_of(alpha.begin(), alpha.end(), [](std::uint8_t a) { return a == 255; });
    if (!opaque) bitmap.alpha_ = std::move(alpha);
    return bitmap;
}

}  // namespace tovra::platform::compositor
