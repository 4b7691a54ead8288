#include "platform/compositor/row_blend.h"

#include <cstring>

namespace tovra::platform::compositor {

void blendRow(std::uint16_t* target, const std::uint16_t* source, int count, unsigned alpha) {
    if (alpha >= 255) {
        std::memcpy(target, source, static_cast<std::size_t>(count) * sizeof *target);
        return;
    }
    for (int i = 0; i < count; ++i) target[i] = blendPixel(source[i], target[i], alpha);
}

void blendRowMasked(std::uint16_t* target, const std::uint16_t* source, const std::uint8_t* pixelAlpha, int count,
                    unsigned alpha) {
    for (int i = 0; i < count; ++i) {
        const unsigned a = alpha >= 255 ? pixelAlpha[i] : multiplyAlpha(pixelAlpha[i], alpha);
        if (a == 0) continue;
        target[i] = a == 255 ? source[i] : blendPixel(source[i], target[i], a);
    }
}

void fillRowMasked(std::uint16_t* target, std::uint16_t colour, const std::uint8_t* coverage, int count,
                   unsigned alpha) {
    for (int i = 0; i < count; ++i) {
        const unsigned a = alpha >= 255 ? coverage[i] : multiplyAlpha(coverage[i], alpha);
        if (a == 0) continue;
        target[i] = a == 255 ? colour : blendPixel(colour, target[i], a);
    }
}

}  // namespace tovra::platform::compositor
