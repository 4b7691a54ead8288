// RGB565 pixels widened to 32 bits, for a window surface of 8 bits a
// channel: 0xFFRRGGBB, each channel's top bits repeated into the bits it
// gains, so that full intensity stays full. It is what pixman writes for
// the same pixels into an x8r8g8b8 or a8r8g8b8 image, at a third of the
// time or less: pixman has no fast path from RGB565 to 32 bits.
#pragma once

#include <cstdint>

namespace tovra::platform::compositor {

void widenRow(std::uint32_t* target, const std::uint16_t* source, int count);

}  // namespace tovra::platform::compositor
