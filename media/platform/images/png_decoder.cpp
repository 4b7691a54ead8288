// PNG through libpng's own reader, so that every colour type, bit depth and
// interlacing decodes to exactly the values in the file (no gamma handling:
// a colour key must match the file's bytes).
#include <png.h>

#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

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
    if (length > source->size - source->at) png_error(png, "the file ends early");
    std::memcpy(out, source->data + source->at, length);
    source->at += length;
}

// What libpng said of the file when it gave up, kept in a fixed buffer: its
// error handler runs inside libpng, where nothing may throw.
struct ErrorMessage {
    char text[160] = {};
};

// libpng's default handlers print to stderr; here its message is kept for
// the log and the read jumps back.
void keepMessageAndFail(png_structp png, png_const_charp message) {
    auto* kept = static_cast<ErrorMessage*>(png_get_error_ptr(png));
    std::snprintf(kept->text, sizeof kept->text, "%s", message ? message : "");
    png_longjmp(png, 1);
}

// libpng only warns of a chunk longer than its chunk limit, and then
// allocates and zeroes all of it: a 49-byte file claiming a 2 GB text chunk
// took 2 GB. Such a chunk fails the file here before anything is allocated.
// The warning names the chunk first ("tEXt: chunk data is too large").
void failOnOversizedChunk(png_structp png, png_const_charp message) {
    if (std::string_view(message).ends_with("chunk data is too large")) png_error(png, message);
}

// The most one chunk (text, palette suggestions, a colour profile, also once
// decompressed) may take. Picture rows are not chunk memory; the picture's
// limits bound them.
constexpr png_alloc_size_t kLargestChunk = 4 * 1024 * 1024;

struct ReadStruct {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~ReadStruct() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

// Everything that libpng's longjmp may cross lives in the caller's frame and
// is reached through references, so its state in memory is current when an
// error jumps back here.
ReadEnd readPng(ReadStruct& read, Source& source, PixelSink& sink, std::vector<png_byte>& row) {
    if (setjmp(png_jmpbuf(read.png))) return ReadEnd::Damaged;
    png_set_read_fn(read.png, &source, readFromSource);
    // Sizes are judged against the limits below, so that a larger one is
    // told from a damaged header.
    png_set_user_limits(read.png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
    png_set_chunk_malloc_max(read.png, kLargestChunk);
    png_read_info(read.png, read.info);
    const png_uint_32 width = png_get_image_width(read.png, read.info);
    const png_uint_32 height = png_get_image_height(read.png, read.info);
    if (tooLarge(width, height)) return ReadEnd::TooLarge;

    const int colourType = png_get_color_type(read.png, read.info);
    const bool hasAlpha = (colourType & PNG_COLOR_MASK_ALPHA) || png_get_valid(read.png, read.info, PNG_INFO_tRNS);
    // Palette and grey to RGB, tRNS to alpha, 16 bits to 8, opaque files
    // given an opaque alpha channel: one layout for every file.
    png_set_expand(read.png);
    png_set_scale_16(read.png);
    png_set_gray_to_rgb(read.png);
    png_set_add_alpha(read.png, 0xFF, PNG_FILLER_AFTER);
    png_read_update_info(read.png, read.info);
    const std::size_t rowBytes = png_get_rowbytes(read.png, read.info);
    if (rowBytes != std::size_t{width} * 4) return ReadEnd::Damaged;
    sink.begin(static_cast<int>(width), static_cast<int>(height), hasAlpha);
    row.resize(rowBytes);
    // Row by row; an interlaced file's seven passes each as the small
    // picture it is, its pixels put where they belong.
    const bool interlaced = png_get_interlace_type(read.png, read.info) == PNG_INTERLACE_ADAM7;
    for (int pass = 0; pass < (interlaced ? 7 : 1); ++pass) {
        const png_uint_32 columns = interlaced ? PNG_PASS_COLS(width, pass) : width;
        const png_uint_32 rows = interlaced ? PNG_PASS_ROWS(height, pass) : height;
        if (columns == 0 || rows == 0) continue;
        for (png_uint_32 at = 0; at < rows; ++at) {
            png_read_row(read.png, row.data(), nullptr);
            const png_uint_32 y = interlaced ? PNG_PASS_START_ROW(pass) + at * PNG_PASS_ROW_OFFSET(pass) : at;
            sink.put(static_cast<int>(y), interlaced ? PNG_PASS_START_COL(pass) : 0,
                     interlaced ? PNG_PASS_COL_OFFSET(pass) : 1, row.data(), static_cast<int>(columns));
        }
    }
    // Reading up to the end chunk is what tells a whole file from a
    // truncated one.
    png_read_end(read.png, nullptr);
    return ReadEnd::Decoded;
}

}  // namespace

ReadEnd decodePng(std::span<const unsigned char> file, PixelSink& sink, DamageReason& reason) {
    ErrorMessage message;
    ReadStruct read;
    read.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &message, keepMessageAndFail, failOnOversizedChunk);
    if (!read.png) return ReadEnd::Damaged;
    read.info = png_create_info_struct(read.png);
    if (!read.info) return ReadEnd::Damaged;
    Source source{file.data(), file.size(), 0};
    std::vector<png_byte> row;
    const ReadEnd end = readPng(read, source, sink, row);
    if (end == ReadEnd::Damaged) reason = message.text;
    return end;
}

}  // namespace tovra::platform::images
