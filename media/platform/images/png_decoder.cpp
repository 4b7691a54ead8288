// PNG through libpng's own reader, so that every colour type, bit depth and
// interlacing decodes to exactly the values in the file (no gamma handling:
// a colour key must match the file's bytes).
#include <png.h>

#include <cstring>
#include <string_view>

#include "platform/images/image_decoder.h"

namespace tovra::platform::images {

namespace {

struct Source {
    const unsigned char* data;
    std::size_t size;
    std::size_t at;
};

void readFromSource(png_structp png, png_bytep out, png_size_t length) {
    auto* source = static_cast<Source*>(png_get_io_ptr(png));
    if (length > source->size - source->at) png_error(png, "truncated");
    std::memcpy(out, source->data + source->at, length);
    source->at += length;
}

// libpng's default handlers print to stderr; a bad file is reported by the
// result alone.
void failSilently(png_structp png, png_const_charp) { png_longjmp(png, 1); }

// libpng only warns of a chunk longer than its chunk limit, and then
// allocates and zeroes all of it: a 49-byte file claiming a 2 GB text chunk
// took 2 GB. Such a chunk fails the file here before anything is allocated.
// The warning names the chunk first ("tEXt: chunk data is too large").
void failOnOversizedChunk(png_structp png, png_const_charp message) {
    if (std::string_view(message).ends_with("chunk data is too large")) png_error(png, message);
}

// The most one chunk (text, palette suggestions, a colour profile, also once
// decompressed) may take. Picture rows are not chunk memory; kLargestSide
// bounds them.
constexpr png_alloc_size_t kLargestChunk = 4 * 1024 * 1024;

struct ReadStruct {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~ReadStruct() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

// Everything that libpng's longjmp may cross lives in the caller's frame and
// is reached through references, so its state in memory is current when an
// error jumps back here.
ReadEnd readPng(ReadStruct& read, Source& source, DecodedImage& image, std::vector<png_bytep>& rows) {
    if (setjmp(png_jmpbuf(read.png))) return ReadEnd::Damaged;
    png_set_read_fn(read.png, &source, readFromSource);
    // Sizes are judged against kLargestSide below, so that a larger one is
    // told from a damaged header.
    png_set_user_limits(read.png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
    png_set_chunk_malloc_max(read.png, kLargestChunk);
    png_read_info(read.png, read.info);
    if (png_get_image_width(read.png, read.info) > kLargestSide ||
        png_get_image_height(read.png, read.info) > kLargestSide) {
        return ReadEnd::TooLarge;
    }

    const int colourType = png_get_color_type(read.png, read.info);
    image.hasAlpha = (colourType & PNG_COLOR_MASK_ALPHA) || png_get_valid(read.png, read.info, PNG_INFO_tRNS);
    // Palette and grey to RGB, tRNS to alpha, 16 bits to 8, opaque files
    // given an opaque alpha channel: one layout for every file.
    png_set_expand(read.png);
    png_set_scale_16(read.png);
    png_set_gray_to_rgb(read.png);
    png_set_add_alpha(read.png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(read.png);
    png_read_update_info(read.png, read.info);

    const png_uint_32 width = png_get_image_width(read.png, read.info);
    const png_uint_32 height = png_get_image_height(read.png, read.info);
    const std::size_t rowBytes = png_get_rowbytes(read.png, read.info);
    if (rowBytes != std::size_t{width} * 4) return ReadEnd::Damaged;
    image.width = static_cast<int>(width);
    image.height = static_cast<int>(height);
    image.rgba.resize(rowBytes * height);
    rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y) rows[y] = image.rgba.data() + rowBytes * y;
    png_read_image(read.png, rows.data());
    // Reading up to the end chunk is what tells a whole file from a
    // truncated one.
    png_read_end(read.png, nullptr);
    return ReadEnd::Decoded;
}

}  // namespace

std::optional<DecodedImage> decodePng(std::span<const unsigned char> file) {
    ReadStruct read;
    read.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, failSilently, failOnOversizedChunk);
    if (!read.png) return std::nullopt;
    read.info = png_create_info_struct(read.png);
    if (!read.info) return std::nullopt;
    Source source{file.data(), file.size(), 0};
    DecodedImage image;
    std::vector<png_bytep> rows;
    return decoded(readPng(read, source, image, rows), image);
}

}  // namespace tovra::platform::images
