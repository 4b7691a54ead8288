// Decoding of picture files held in memory.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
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

// The largest picture on either side; a file claiming more is refused before
// anything is allocated for its pixels. Plenty for an 800 by 600 screen.
constexpr std::uint32_t kLargestSide = 16384;

// What the decoders throw for a file whose header claims a picture larger
// than kLargestSide, so that the log can say so.
class PictureTooLarge : public std::length_error {
public:
    PictureTooLarge() : std::length_error("larger than 16384 pixels on a side") {}
};

// How a decoder's reading ended, which decoded() turns into its result.
enum class ReadEnd { Decoded, Damaged, TooLarge };
std::optional<DecodedImage> decoded(ReadEnd end, DecodedImage& image);

// PNG or JPEG, told apart by their signatures; nothing for any other format
// and for a corrupt or truncated file. Throws PictureTooLarge for a picture
// larger than kLargestSide, std::bad_alloc for one that does not fit in
// memory.
std::optional<DecodedImage> decodeImage(std::span<const unsigned char> file);

std::optional<DecodedImage> decodePng(std::span<const unsigned char> file);
std::optional<DecodedImage> decodeJpeg(std::span<const unsigned char> file);

}  // namespace tovra::platform::images
