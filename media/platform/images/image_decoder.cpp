#include "platform/images/image_decoder.h"

#include <png.h>

#include <utility>

namespace tovra::platform::images {

ImageFormat formatOf(std::span<const unsigned char> file) {
    if (file.size() >= 8 && png_sig_cmp(file.data(), 0, 8) == 0) return ImageFormat::Png;
    // Start of image, followed by the first marker.
    if (file.size() >= 3 && file[0] == 0xFF && file[1] == 0xD8 && file[2] == 0xFF) return ImageFormat::Jpeg;
    return ImageFormat::Unknown;
}

std::optional<DecodedImage> decoded(ReadEnd end, DecodedImage& image) {
    if (end == ReadEnd::TooLarge) throw PictureTooLarge();
    if (end == ReadEnd::Damaged) return std::nullopt;
    return std::move(image);
}

std::optional<DecodedImage> decodeImage(std::span<const unsigned char> file) {
    switch (formatOf(file)) {
        case ImageFormat::Png:
            return decodePng(file);
        case ImageFormat::Jpeg:
            return decodeJpeg(file);
        case ImageFormat::Unknown:
            break;
    }
    return std::nullopt;
}

}  // namespace tovra::platform::images
