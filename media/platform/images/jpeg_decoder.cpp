// JPEG through libjpeg, whose errors jump back here instead of ending the
// program.
#include <csetjmp>
#include <vector>
// clang-format off
#include <cstdio>  // before jpeglib.h, which uses FILE and size_t
#include <jerror.h>
#include <jpeglib.h>
// clang-format on

#include "platform/images/image_decoder.h"

namespace tovra::platform::images {

namespace {

struct ErrorManager {
    jpeg_error_mgr manager;  // first: libjpeg sees only this part
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];  // libjpeg's words for why it stopped
};

struct Decompressor {
    jpeg_decompress_struct decoder{};
    ErrorManager errors{};
    // Safe on a decoder that was never created: it frees only what exists.
    ~Decompressor() { jpeg_destroy_decompress(&decoder); }
};

// Keeps libjpeg's message for the log, then jumps back.
void jumpBack(j_common_ptr decoder) {
    auto* errors = reinterpret_cast<ErrorManager*>(decoder->err);
    errors->manager.format_message(decoder, errors->message);
    std::longjmp(errors->jump, 1);
}

// libjpeg reports damaged or missing data as a warning and decodes on with
// made-up pixels; here that is a failure. The only warnings let through are
// about markers whose contents the decoder never uses.
void failOnDamageWarnings(j_common_ptr decoder, int level) {
    const bool warning = level < 0;
    const int code = decoder->err->msg_code;
    if (warning && code != JWRN_JFIF_MAJOR && code != JWRN_ADOBE_XFORM && code != JWRN_BOGUS_ICC) jumpBack(decoder);
}

// libjpeg's memory source pads a truncated file with an end marker and
// decodes grey, with the warning whose words are taken here; a file that
// ends early is a failure.
boolean failAtEndOfData(j_decompress_ptr decoder) {
    ERREXIT(decoder, JWRN_JPEG_EOF);
    return FALSE;
}

// CMYK and YCCK pictures (libjpeg turns YCCK into CMYK) become RGB as common
// viewers make them, without a colour profile: each channel is its ink's
// complement times the black's. A file with Adobe's marker holds the inks
// inverted, as Photoshop and ImageMagick write them.
void cmykRowToRgba(unsigned char* row, std::size_t pixels, bool inverted) {
    for (std::size_t at = 0; at < pixels * 4; at += 4) {
        const auto light = [&](int ink) { return inverted ? ink : 255 - ink; };
        const int black = light(row[at + 3]);
        for (int channel = 0; channel < 3; ++channel) {
            row[at + channel] = static_cast<unsigned char>((light(row[at + channel]) * black + 127) / 255);
        }
        row[at + 3] = 255;
    }
}

// As with PNG: what an error jump may cross lives in the caller's frame.
ReadEnd readJpeg(Decompressor& jpeg, std::span<const unsigned char> file, PixelSink& sink, std::vector<JSAMPLE>& row) {
    jpeg_decompress_struct& decoder = jpeg.decoder;
    ErrorManager& errors = jpeg.errors;
    decoder.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = jumpBack;
    errors.manager.emit_message = failOnDamageWarnings;
    if (setjmp(errors.jump)) return ReadEnd::Damaged;
    jpeg_create_decompress(&decoder);
    jpeg_mem_src(&decoder, file.data(), static_cast<unsigned long>(file.size()));
    decoder.src->fill_input_buffer = failAtEndOfData;
    jpeg_read_header(&decoder, TRUE);
    if (tooLarge(decoder.image_width, decoder.image_height)) return ReadEnd::TooLarge;
    const bool cmyk = decoder.jpeg_color_space == JCS_CMYK || decoder.jpeg_color_space == JCS_YCCK;
    decoder.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
    jpeg_start_decompress(&decoder);

    const int width = static_cast<int>(decoder.output_width);
    sink.begin(width, static_cast<int>(decoder.output_height), false);
    row.resize(std::size_t{decoder.output_width} * 4);
    while (decoder.output_scanline < decoder.output_height) {
        const int y = static_cast<int>(decoder.output_scanline);
        JSAMPROW rows = row.data();
        jpeg_read_scanlines(&decoder, &rows, 1);
        if (cmyk) cmykRowToRgba(row.data(), decoder.output_width, decoder.saw_Adobe_marker);
        sink.put(y, 0, 1, row.data(), width);
    }
    jpeg_finish_decompress(&decoder);
    return ReadEnd::Decoded;
}

}  // namespace

ReadEnd decodeJpeg(std::span<const unsigned char> file, PixelSink& sink, DamageReason& reason) {
    Decompressor jpeg;
    std::vector<JSAMPLE> row;
    const ReadEnd end = readJpeg(jpeg, file, sink, row);
    if (end == ReadEnd::Damaged) reason = jpeg.errors.message;
    return end;
}

}  // namespace tovra::platform::images
