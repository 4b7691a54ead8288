// Decoding of picture files held in memory.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/common/uninitialised_allocator.h"

namespace tovra::platform::images {

// 8-bit RGBA with straight alpha, rows top to bottom, no padding.
struct DecodedImage {
    int width = 0, height = 0;
    // The file carries transparency of its own: an alpha channel, or a PNG
    // tRNS chunk.
    bool hasAlpha = false;
    std::vector<std::uint8_t, common::UninitialisedAllocator<std::uint8_t>> rgba;
};

enum class ImageFormat { Png, Jpeg, Unknown };
// The format a file's signature names.
ImageFormat formatOf(std::span<const unsigned char> file);

// The largest picture: on either side, and in all (8192 by 8192). A file
// claiming more is refused before anything is allocated for its pixels.
// Plenty for an 800 by 600 screen.
constexpr std::uint32_t kLargestSide = 16384;
constexpr std::uint64_t kLargestPicture = 8192 * 8192;
inline bool tooLarge(std::uint32_t width, std::uint32_t height) {
    return width > kLargestSide || height > kLargestSide || std::uint64_t{width} * height > kLargestPicture;
}

// What the decoders throw for a file whose header claims a picture larger
// than those, so that the log can say so.
class PictureTooLarge : public std::length_error {
public:
    PictureTooLarge() : std::length_error("larger than 16384 pixels on a side or 67,108,864 pixels in all") {}
};

// Where a decoder puts a picture as it decodes, so that it need not be held
// whole in another form on the way.
class PixelSink {
public:
    virtual ~PixelSink() = default;
    // Once the header is read and the size judged; hasAlpha: the file
    // carries transparency of its own (an alpha channel, or a PNG tRNS
    // chunk).
    virtual void begin(int width, int height, bool hasAlpha) = 0;
    // count pixels of row y, 8-bit RGBA with straight alpha, at columns x,
    // x + step, ... (step 1 but for the passes of an interlaced PNG).
    virtual void put(int y, int x, int step, const std::uint8_t* rgba, int count) = 0;
};

// How a decoder's reading ended.
enum class ReadEnd { Decoded, Damaged, TooLarge };

// The decoder's own words for what it found damaged ("IDAT: CRC error",
// "Premature end of JPEG file"); empty when it gave none.
using DamageReason = std::string;

// PNG or JPEG, told apart by their signatures, into the sink: false for any
// other format and for a corrupt or truncated file, with the decoder's
// reason in reason. Throws PictureTooLarge for a picture larger than the
// limits (before the sink hears of it), and whatever the sink throws
// (std::bad_alloc).
bool decodeImage(std::span<const unsigned char> file, PixelSink& sink, DamageReason& reason);
ReadEnd decodePng(std::span<const unsigned char> file, PixelSink& sink, DamageReason& reason);
ReadEnd decodeJpeg(std::span<const unsigned char> file, PixelSink& sink, DamageReason& reason);

// A PNG file whole, as RGBA (a program's icon); nothing when it is damaged
// or too large.
std::optional<DecodedImage> decodePng(std::span<const unsigned char> file);

}  // namespace tovra::platform::images
