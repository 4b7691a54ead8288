#include "platform/compositor/widen_row.h"

#include <bit>
#include <cstring>

namespace tovra::platform::compositor {

namespace {

// The lanes are laid out as little-endian 32-bit pixels.
static_assert(std::endian::native == std::endian::little);

// Eight pixels in 16-bit lanes: the channels are widened where they lie,
// then the lanes of green and blue and of the top byte and red are
// interleaved into 32-bit pixels.
using Lanes = std::uint16_t __attribute__((vector_size(16)));

std::uint32_t widenPixel(std::uint32_t pixel) {
    const std::uint32_t red = pixel >> 11, green = (pixel >> 5) & 0x3F, blue = pixel & 0x1F;
    return 0xFF000000u | (red << 3 | red >> 2) << 16 | (green << 2 | green >> 4) << 8 | (blue << 3 | blue >> 2);
}

}  // namespace

void widenRow(std::uint32_t* target, const std::uint16_t* source, int count) {
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        Lanes pixels;
        std::memcpy(&pixels, source + i, sizeof pixels);
        const Lanes red = ((pixels >> 8) & 0xF8) | (pixels >> 13);
        const Lanes green = ((pixels >> 3) & 0xFC) | ((pixels >> 9) & 0x03);
        const Lanes blue = ((pixels << 3) & 0xF8) | ((pixels >> 2) & 0x07);
        const Lanes low = (green << 8) | blue, high = red | 0xFF00;
        const Lanes first = __builtin_shufflevector(low, high, 0, 8, 1, 9, 2, 10, 3, 11);
        const Lanes second = __builtin_shufflevector(low, high, 4, 12, 5, 13, 6, 14, 7, 15);
        std::memcpy(target + i, &first, sizeof first);
        std::memcpy(target + i + 4, &second, sizeof second);
    }
    for (; i < count; ++i) target[i] = widenPixel(source[i]);
}

}  // namespace tovra::platform::compositor
