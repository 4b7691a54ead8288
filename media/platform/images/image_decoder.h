// Decoding of picture files held in memory.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace tovra::platform::images {

// 8-bit RGBA with straight alpha, rows top to bottom, no padding.
struct DecodedImage {
    int width = 0, height = 0;
    // The file carries transparency of its own: an alpha channel, or a PNG
    // tRNS chunk.
    bool hasAlpha = false;
    std::vector<std::uint8_t> rgba;
};

// PNG or JPEG, told apart by their signatures; nothing for any other format
// and for a corrupt or truncated file. Throws std::bad_alloc when a picture
// does not fit in memory.
std::optional<DecodedImage> decodeImage(std::span<const unsigned char> file);

std::optional<DecodedImage> decodePng(std::span<const unsigned char> file);
std::optional<DecodedImage> decodeJpeg(std::span<const unsigned char> file);

}  // namespace tovra::platform::images
