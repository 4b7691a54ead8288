// The compositor's row loops against a plain per-channel reference: every
// draw of pictures and text goes through them, in whole vectors and tails.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "platform/compositor/row_blend.h"

namespace {

namespace compositor = tovra::platform::compositor;

// source over target at alpha, each of the three channels rounded to the
// nearest value.
std::uint16_t referenceBlend(std::uint16_t source, std::uint16_t target, unsigned alpha) {
    const auto channel = [&](int shift, unsigned mask) {
        const unsigned s = (source >> shift) & mask, t = (target >> shift) & mask;
        return ((s * alpha + t * (255 - alpha) + 127) / 255) << shift;
    };
    return static_cast<std::uint16_t>(channel(11, 0x1F) | channel(5, 0x3F) | channel(0, 0x1F));
}

unsigned referenceAlpha(unsigned a, unsigned b) { return (a * b + 127) / 255; }

TEST(CompositorTest, MultiplyAlphaRoundsTheProduct) {
    for (unsigned a = 0; a < 256; ++a) {
        for (unsigned b = 0; b < 256; ++b)
            ASSERT_EQ(compositor::multiplyAlpha(a, b), referenceAlpha(a, b)) << a << " " << b;
    }
}

TEST(CompositorTest, BlendPixelRoundsEachChannel) {
    std::mt19937 random(7);
    std::vector<std::pair<std::uint16_t, std::uint16_t>> pairs = {
        {0xFFFF, 0}, {0, 0xFFFF}, {0xF800, 0x07E0}, {0x001F, 0xFFE0}};
    for (int i = 0; i < 300; ++i) pairs.emplace_back(random() & 0xFFFF, random() & 0xFFFF);
    for (const auto& [source, target] : pairs) {
        for (unsigned alpha = 0; alpha < 256; ++alpha) {
            ASSERT_EQ(compositor::blendPixel(source, target, alpha), referenceBlend(source, target, alpha))
                << source << " over " << target << " at " << alpha;
        }
    }
}

// Rows of every length up to a few vectors, so that whole vectors and every
// tail are covered, at constant alphas from the faintest to opaque.
class RowTest : public ::testing::Test {
protected:
    static constexpr unsigned kAlphas[] = {1, 64, 128, 223, 254, 255};

    void fill(int count) {
        source.resize(count);
        target.resize(count);
        pixelAlpha.resize(count);
        for (int i = 0; i < count; ++i) {
            source[i] = static_cast<std::uint16_t>(random());
            target[i] = static_cast<std::uint16_t>(random());
            // Fully transparent and opaque pixels among the rest.
            const unsigned kind = random() % 4;
            pixelAlpha[i] = static_cast<std::uint8_t>(kind == 0 ? 0 : kind == 1 ? 255 : random() % 256);
        }
    }

    std::mt19937 random{11};
    std::vector<std::uint16_t> source, target;
    std::vector<std::uint8_t> pixelAlpha;
};

TEST_F(RowTest, BlendRowAtAConstantAlpha) {
    for (int count = 0; count < 70; ++count) {
        for (unsigned alpha : kAlphas) {
            fill(count);
            std::vector<std::uint16_t> expected(count);
            for (int i = 0; i < count; ++i) expected[i] = referenceBlend(source[i], target[i], alpha);
            compositor::blendRow(target.data(), source.data(), count, alpha);
            ASSERT_EQ(target, expected) << count << " pixels at " << alpha;
        }
    }
}

TEST_F(RowTest, BlendRowMaskedScalesEachPixelsAlpha) {
    for (int count = 0; count < 70; ++count) {
        for (unsigned alpha : kAlphas) {
            fill(count);
            std::vector<std::uint16_t> expected(count);
            for (int i = 0; i < count; ++i) {
                expected[i] = referenceBlend(source[i], target[i], referenceAlpha(pixelAlpha[i], alpha));
            }
            compositor::blendRowMasked(target.data(), source.data(), pixelAlpha.data(), count, alpha);
            ASSERT_EQ(target, expected) << count << " pixels at " << alpha;
        }
    }
}

TEST_F(RowTest, FillRowMaskedPaintsOneColourThroughCoverage) {
    for (int count = 0; count < 70; ++count) {
        for (unsigned alpha : kAlphas) {
            fill(count);
            const std::uint16_t colour = static_cast<std::uint16_t>(random());
            std::vector<std::uint16_t> expected(count);
            for (int i = 0; i < count; ++i) {
                expected[i] = referenceBlend(colour, target[i], referenceAlpha(pixelAlpha[i], alpha));
            }
            compositor::fillRowMasked(target.data(), colour, pixelAlpha.data(), count, alpha);
            ASSERT_EQ(target, expected) << count << " pixels at " << alpha;
        }
    }
}

}  // namespace
