// The inner loops of every draw: one row of RGB565 pixels composed over the
// back buffer at a constant opacity, with or without a per-pixel alpha.
#pragma once

#include <cstdint>

namespace tovra::platform::compositor {

// a * b / 255, rounded, for 0..255 operands.
inline unsigned multiplyAlpha(unsigned a, unsigned b) {
    const unsigned t = a * b + 128;
    return (t + (t >> 8)) >> 8;
}

// source over target at alpha 0..255, each channel rounded. The channels are
// spread into 16-bit lanes of one 64-bit word so that one multiply serves
// all three.
inline std::uint16_t blendPixel(std::uint16_t source, std::uint16_t target, unsigned alpha) {
    const auto spread = [](std::uint64_t pixel) {
        return (pixel & 0x001F) | ((pixel & 0x07E0) << 11) | ((pixel & 0xF800) << 21);
    };
    constexpr std::uint64_t kHalf = 0x0080'0080'0080ULL;
    constexpr std::uint64_t kLowBytes = 0x00FF'00FF'00FFULL;
    const std::uint64_t sum = spread(source) * alpha + spread(target) * (255 - alpha) + kHalf;
    const std::uint64_t lanes = ((sum + ((sum >> 8) & kLowBytes)) >> 8) & 0x003F'003F'003FULL;
    return static_cast<std::uint16_t>((lanes & 0x001F) | ((lanes >> 11) & 0x07E0) | ((lanes >> 21) & 0xF800));
}

// target[i] = source[i] over target[i] at a constant alpha 1..255.
void blendRow(std::uint16_t* target, const std::uint16_t* source, int count, unsigned alpha);
// The same with each pixel's own alpha scaled by a constant 1..255; alpha 0
// pixels are left alone.
void blendRowMasked(std::uint16_t* target, const std::uint16_t* source, const std::uint8_t* pixelAlpha, int count,
                    unsigned alpha);
// One colour through a coverage mask (a glyph), scaled by a constant 1..255.
void fillRowMasked(std::uint16_t* target, std::uint16_t colour, const std::uint8_t* coverage, int count,
                   unsigned alpha);

}  // namespace tovra::platform::compositor
