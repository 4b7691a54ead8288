// Decoding of picture files held in memory.
#pragma once

#include <cstdint>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <stdexcept>
#include <vector>

namespace tovra::platform::images {

// An allocator that leaves new bytes as they are. The decoders write every
// byte of a picture, and a damaged file whose header claims a huge picture
// then fails having touched only the rows it decoded, not the gigabytes it
// asked for.
template <class T>
struct UninitialisedAllocator : std::allocator<T> {
    template <class U>
    struct rebind {
        using other = UninitialisedAllocator<U>;
    };
    template <class U>
    void construct(U* place) {
        ::new (static_cast<void*>(place)) U;
    }
};

// 8-bit RGBA with straight alpha, rows top to bottom, no padding.
struct DecodedImage {
    int width = 0, height = 0;
    // The file carries transparency of its own: an alpha channel, or a PNG
    // tRNS chunk.
    bool hasAlpha = false;
    std::vector<std::uint8_t, UninitialisedAllocator<std::uint8_t>> rgba;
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
