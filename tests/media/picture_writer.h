// Writes the picture files that the image tests load, with libpng's and
// libjpeg's own encoders, so that every colour type, bit depth and
// interlacing can be made at run time.
#pragma once

#include <png.h>

#include <cstdint>
// clang-format off
#include <cstdio>  // before jpeglib.h, which uses FILE and size_t
#include <jpeglib.h>
// clang-format on
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace tovra::test {

struct Rgba {
    int red = 0, green = 0, blue = 0, alpha = 255;
};

struct PngSpec {
    int width = 0, height = 0;
    int colourType = PNG_COLOR_TYPE_RGB;
    int bitDepth = 8;
    bool interlaced = false;
    std::vector<png_color> palette;
    std::vector<png_byte> paletteAlpha;       // tRNS of a palette picture
    std::optional<png_color_16> transparent;  // tRNS of a grey or RGB picture
    std::vector<unsigned> samples;            // every sample of every pixel, rows top to bottom
};

// An 8-bit RGBA (or, without alpha, RGB) picture of these pixels.
inline PngSpec pngOf(int width, int height, const std::vector<Rgba>& pixels, bool withAlpha = false) {
    PngSpec spec;
    spec.width = width;
    spec.height = height;
    spec.colourType = withAlpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB;
    for (const Rgba& pixel : pixels) {
        spec.samples.insert(spec.samples.end(), {unsigned(pixel.red), unsigned(pixel.green), unsigned(pixel.blue)});
        if (withAlpha) spec.samples.push_back(unsigned(pixel.alpha));
    }
    return spec;
}

namespace detail {

inline void appendToVector(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<unsigned char>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}
inline void noFlush(png_structp) {}

inline int channelsOf(int colourType) {
    switch (colourType) {
        case PNG_COLOR_TYPE_GRAY:
        case PNG_COLOR_TYPE_PALETTE:
            return 1;
        case PNG_COLOR_TYPE_GRAY_ALPHA:
            return 2;
        case PNG_COLOR_TYPE_RGB:
            return 3;
        default:
            return 4;
    }
}

}  // namespace detail

// The PNG file those pixels encode to; empty if libpng refused it.
inline std::vector<unsigned char> encodePng(const PngSpec& spec) {
    std::vector<unsigned char> file;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // Packed rows, built before the jump point so no destructor is skipped.
    const int channels = detail::channelsOf(spec.colourType);
    const std::size_t rowBytes = (std::size_t(spec.width) * channels * spec.bitDepth + 7) / 8;
    std::vector<unsigned char> packed(rowBytes * spec.height, 0);
    std::vector<png_bytep> rows(spec.height);
    for (int y = 0; y < spec.height; ++y) {
        rows[y] = packed.data() + rowBytes * y;
        for (int i = 0; i < spec.width * channels; ++i) {
            const unsigned sample = spec.samples[std::size_t(y) * spec.width * channels + i];
            if (spec.bitDepth == 16) {
                rows[y][2 * i] = png_byte(sample >> 8);
                rows[y][2 * i + 1] = png_byte(sample & 0xFF);
            } else if (spec.bitDepth == 8) {
                rows[y][i] = png_byte(sample);
            } else {
                const int bit = i * spec.bitDepth;
                rows[y][bit / 8] |= png_byte(sample << (8 - spec.bitDepth - bit % 8));
            }
        }
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &file, detail::appendToVector, detail::noFlush);
    png_set_IHDR(png, info, spec.width, spec.height, spec.bitDepth, spec.colourType,
                 spec.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!spec.palette.empty()) {
        png_set_PLTE(png, info, spec.palette.data(), int(spec.palette.size()));
    }
    if (!spec.paletteAlpha.empty()) {
        png_set_tRNS(png, info, spec.paletteAlpha.data(), int(spec.paletteAlpha.size()), nullptr);
    }
    if (spec.transparent) {
        png_color_16 colour = *spec.transparent;
        png_set_tRNS(png, info, nullptr, 0, &colour);
    }
    png_write_info(png, info);
    png_set_interlace_handling(png);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return file;
}

// A baseline JPEG of 8-bit RGB pixels; or, with the colour space JCS_CMYK
// or JCS_YCCK, of the same pixels as Adobe's inverted inks (with its marker,
// which libjpeg writes for both): each ink the channel's share of the
// brightest channel, which is the black's.
inline std::vector<unsigned char> encodeJpeg(int width, int height, const std::vector<Rgba>& pixels,
                                             J_COLOR_SPACE space = JCS_RGB) {
    jpeg_compress_struct encoder{};
    jpeg_error_mgr errors{};
    encoder.err = jpeg_std_error(&errors);
    jpeg_create_compress(&encoder);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&encoder, &buffer, &size);
    encoder.image_width = JDIMENSION(width);
    encoder.image_height = JDIMENSION(height);
    const bool inks = space != JCS_RGB;
    const int components = inks ? 4 : 3;
    encoder.input_components = components;
    encoder.in_color_space = inks ? JCS_CMYK : JCS_RGB;
    jpeg_set_defaults(&encoder);
    jpeg_set_colorspace(&encoder, space == JCS_RGB ? JCS_YCbCr : space);
    jpeg_set_quality(&encoder, 100, TRUE);
    jpeg_start_compress(&encoder, TRUE);
    std::vector<unsigned char> row(std::size_t(width) * components);
    while (encoder.next_scanline < encoder.image_height) {
        for (int x = 0; x < width; ++x) {
            const Rgba& pixel = pixels[std::size_t(encoder.next_scanline) * width + x];
            const int channels[] = {pixel.red, pixel.green, pixel.blue};
            const int black = inks ? std::max({pixel.red, pixel.green, pixel.blue, 1}) : 255;
            for (int channel = 0; channel < 3; ++channel) {
                row[components * x + channel] =
                    static_cast<unsigned char>((channels[channel] * 255 + black / 2) / black);
            }
            if (inks) row[components * x + 3] = static_cast<unsigned char>(black);
        }
        JSAMPROW rowPointer = row.data();
        jpeg_write_scanlines(&encoder, &rowPointer, 1);
    }
    jpeg_finish_compress(&encoder);
    std::vector<unsigned char> file(buffer, buffer + size);
    jpeg_destroy_compress(&encoder);
    std::free(buffer);
    return file;
}

inline bool writeFile(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(out);
}

}  // namespace tovra::test
