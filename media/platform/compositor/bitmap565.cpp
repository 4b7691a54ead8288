/*
 * Converts 8-bit RGBA pixels into a Bitmap565 by handing them to a builder row by row from the
 * top, 4 * width bytes apart.
 */
#include "platform/compositor/bitmap565.h"

#include "platform/compositor/bitmap565_builder.h"

namespace tovra::platform::compositor {

Bitmap565 Bitmap565::fromRgba(const std::uint8_t* rgba, int width, int height, bool hasAlpha, std::uint32_t key) {
    Bitmap565Builder builder(width, height, hasAlpha, key);
    for (int y = 0; y < height; ++y) builder.put(y, 0, 1, rgba + std::size_t{4} * width * y, width);
    return builder.finish();
}

}  // namespace tovra::platform::compositor
