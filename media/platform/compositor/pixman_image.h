// pixman images over our own pixel rows, without copying them.
#pragma once

#include <pixman.h>

#include <cstdint>

namespace tovra::platform::compositor {

// pixman composes only what lies within 16-bit coordinates (with a pixel to
// spare on each side).
constexpr int kPixmanExtent = 32766;

// Owns one reference to an image; null when pixman could not make it.
struct PixmanImage {
    explicit PixmanImage(pixman_image_t* wrapped) : image(wrapped) {}
    ~PixmanImage() {
        if (image) pixman_image_unref(image);
    }
    PixmanImage(const PixmanImage&) = delete;
    PixmanImage& operator=(const PixmanImage&) = delete;
    pixman_image_t* image;
};

// An r5g6b5 image over RGB565 rows of stride pixels; null where pixman
// cannot take them (its rows are whole 32-bit words, so the stride must be
// even). pixman only reads a source image's pixels, so a source may be
// const.
inline pixman_image_t* wrapRgb565(const std::uint16_t* pixels, int width, int height, int stride) {
    if (width > kPixmanExtent || height > kPixmanExtent || stride % 2 != 0) return nullptr;
    return pixman_image_create_bits(PIXMAN_r5g6b5, width, height,
                                    reinterpret_cast<std::uint32_t*>(const_cast<std::uint16_t*>(pixels)),
                                    stride * static_cast<int>(sizeof *pixels));
}

}  // namespace tovra::platform::compositor
