#include "platform/compositor/row_blend.h"

#include <cstring>

namespace tovra::platform::compositor {

namespace {

// Eight pixels at a time in 16-bit lanes: the compiler's vector extension,
// which becomes SSE2 on x86-64 and NEON on ARM. Every lane computes exactly
// what blendPixel and multiplyAlpha compute for one pixel.
using Lanes = std::uint16_t __attribute__((vector_size(16)));
using ByteLanes = std::uint8_t __attribute__((vector_size(8)));
constexpr int kLanes = 8;

// Small enough to be inlined into each loop, where they must be.
#define TOVRA_LANES [[gnu::always_inline]] inline

TOVRA_LANES Lanes load(const std::uint16_t* pixels) {
    Lanes lanes;
    std::memcpy(&lanes, pixels, sizeof lanes);
    return lanes;
}

TOVRA_LANES void store(std::uint16_t* pixels, Lanes lanes) { std::memcpy(pixels, &lanes, sizeof lanes); }

TOVRA_LANES Lanes loadAlpha(const std::uint8_t* alpha) {
    ByteLanes bytes;
    std::memcpy(&bytes, alpha, sizeof bytes);
    return __builtin_convertvector(bytes, Lanes);
}

TOVRA_LANES Lanes multiplyLanes(Lanes a, unsigned b) {
    const Lanes t = a * static_cast<std::uint16_t>(b) + 128;  // at most 65153: no lane overflows
    return (t + (t >> 8)) >> 8;
}

TOVRA_LANES Lanes blendLanes(Lanes source, Lanes target, Lanes alpha) {
    const Lanes inverse = 255 - alpha;
    const auto channel = [&](Lanes s, Lanes t) {
        const Lanes sum = s * alpha + t * inverse + 128;  // at most 63 * 255 + 128
        return (sum + (sum >> 8)) >> 8;
    };
    const Lanes red = channel(source >> 11, target >> 11);
    const Lanes green = channel((source >> 5) & 0x3F, (target >> 5) & 0x3F);
    const Lanes blue = channel(source & 0x1F, target & 0x1F);
    return (red << 11) | (green << 5) | blue;
}

// Where the colours come from: a row of pixels, or one colour for all.
struct RowSource {
    const std::uint16_t* pixels;
    Lanes lanes(int i) const { return load(pixels + i); }
    std::uint16_t at(int i) const { return pixels[i]; }
};
struct ColourSource {
    std::uint16_t colour;
    Lanes lanes(int) const { return Lanes{} + colour; }
    std::uint16_t at(int) const { return colour; }
};

// Eight pixels with their alpha; the source is read only where a lane is
// not transparent.
template <class Source>
TOVRA_LANES void maskedLanes(std::uint16_t* target, Lanes source, const std::uint8_t* pixelAlpha, unsigned alpha) {
    std::uint64_t eight;
    std::memcpy(&eight, pixelAlpha, sizeof eight);
    if (eight == 0) return;  // all transparent
    Lanes a = loadAlpha(pixelAlpha);
    if (alpha < 255) a = multiplyLanes(a, alpha);
    store(target, blendLanes(source, load(target), a));
}

template <class Source>
void maskedRow(std::uint16_t* target, Source source, const std::uint8_t* pixelAlpha, int count, unsigned alpha) {
    int i = 0;
    for (; i + kLanes <= count; i += kLanes) maskedLanes<Source>(target + i, source.lanes(i), pixelAlpha + i, alpha);
    // The last few pixels (most of a glyph's row) padded to a whole vector
    // with transparent ones.
    if (i == count) return;
    const int rest = count - i;
    std::uint16_t targetRest[kLanes] = {}, sourceRest[kLanes] = {};
    std::uint8_t alphaRest[kLanes] = {};
    for (int k = 0; k < rest; ++k) {
        targetRest[k] = target[i + k];
        sourceRest[k] = source.at(i + k);
        alphaRest[k] = pixelAlpha[i + k];
    }
    maskedLanes<Source>(targetRest, load(sourceRest), alphaRest, alpha);
    for (int k = 0; k < rest; ++k) target[i + k] = targetRest[k];
}

}  // namespace

void blendRow(std::uint16_t* target, const std::uint16_t* source, int count, unsigned alpha) {
    if (count <= 0) return;
    if (alpha >= 255) {
        std::memcpy(target, source, static_cast<std::size_t>(count) * sizeof *target);
        return;
    }
    const Lanes a = Lanes{} + static_cast<std::uint16_t>(alpha);
    int i = 0;
    for (; i + kLanes <= count; i += kLanes) store(target + i, blendLanes(load(source + i), load(target + i), a));
    for (; i < count; ++i) target[i] = blendPixel(source[i], target[i], alpha);
}

void blendRowMasked(std::uint16_t* target, const std::uint16_t* source, const std::uint8_t* pixelAlpha, int count,
                    unsigned alpha) {
    maskedRow(target, RowSource{source}, pixelAlpha, count, alpha);
}

void fillRowMasked(std::uint16_t* target, std::uint16_t colour, const std::uint8_t* coverage, int count,
                   unsigned alpha) {
    maskedRow(target, ColourSource{colour}, coverage, count, alpha);
}

}  // namespace tovra::platform::compositor
