/*
 * Tells PNG from JPEG by the leading bytes and hands the file to that format's decoder, which
 * delivers its pixels to a PixelSink. The one-argument decodePng brings its own sink, which
 * gathers them in a DecodedImage.
 */
#include "platform/images/image_decoder.h"

#include <png.h>

#include <algorithm>

namespace tovra::platform::images {

ImageFormat formatOf(std::span<const unsigned char> file) {
    // The length test comes first because the comparison reads eight bytes.
    if (file.size() >= 8 && png_sig_cmp(file.data(), 0, 8) == 0) return ImageFormat::Png;
    // Start of image, followed by the first marker.
    if (file.size() >= 3 && file[0] == 0xFF && file[1] == 0xD8 && file[2] == 0xFF) return ImageFormat::Jpeg;
    return ImageFormat::Unknown;
}

namespace {

class RgbaSink final : public PixelSink {
public:
    explicit RgbaSink(DecodedImage& image) : image_(image) {}
    void begin(int width, int height, bool hasAlpha) override {
        image_.width = width;
        image_.height = height;
        image_.hasAlpha = hasAlpha;
        image_.rgba.resize(std::size_t{4} * width * height);
    }
    void put(int y, int x, int step, const std::uint8_t* rgba, int count) override {
        for (int i = 0; i < count; ++i, x += step) {
            // Needs the width and buffer that begin() set: in a picture 10 wide, column 3 of row 2
            // starts at byte 4 * (10 * 2 + 3) = 92.
            std::copy_n(rgba + 4 * i, 4, image_.rgba.data() + 4 * (std::size_t{1} * image_.width * y + x));
        }
    }

private:
    DecodedImage& image_;
};

}  // namespace

bool decodeImage(std::span<const unsigned char> file, PixelSink& sink, DamageReason& reason) {
    // Holds for an unknown format, which returns false with reason untouched.
    ReadEnd end = ReadEnd::Damaged;
    switch (formatOf(file)) {
        case ImageFormat::Png:
            end = decodePng(file, sink, reason);
            break;
        case ImageFormat::Jpeg:
            end = decodeJpeg(file, sink, reason);
            break;
        case ImageFormat::Unknown:
            break;
    }
    if (end == ReadEnd::TooLarge) throw PictureTooLarge();
    return end == ReadEnd::Decoded;
}

std::optional<DecodedImage> decodePng(std::span<const unsigned char> file) {
    DecodedImage image;
    RgbaSink sink(image);
    DamageReason ignored;
    // A picture over the limits gives nothing here, where decodeImage throws.
    if (decodePng(file, sink, ignored) != ReadEnd::Decoded) return std::nullopt;
    return image;
}

}  // namespace tovra::platform::images
