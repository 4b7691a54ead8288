/*
 * Encodes a rectangle of the RGB565 back buffer as a BMP built wholly in memory, then writes it
 * out in one call. The rectangle is checked before anything is allocated or opened, and the file
 * is removed again when writing to it fails.
 */
#include "platform/compositor/bmp_writer.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <vector>

#include "platform/compositor/back_buffer.h"

namespace tovra::platform::compositor {

namespace {

void putLittleEndian(std::vector<char>& out, std::size_t at, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// 5 or 6 bits widened to 8 with the top bits repeated below, so that full
// intensity stays 255.
std::uint8_t widen(unsigned value, int bits) {
    // For 5 bits, 31 becomes 248 | 7 = 255 and 16 becomes 128 | 4 = 132; for 6 bits, 63 becomes
    // 252 | 3 = 255.
    return static_cast<std::uint8_t>((value << (8 - bits)) | (value >> (2 * bits - 8)));
}

}  // namespace

bool writeBmp(const BackBuffer& buffer, int x1, int y1, int x2, int y2, const std::string& path) {
    if (!buffer.valid() || x1 < 0 || y1 < 0 || x1 >= x2 || y1 >= y2 || x2 > buffer.width() || y2 > buffer.height())
        return false;
    const int width = x2 - x1, height = y2 - y1;
    // BMP rows are padded to a multiple of four bytes: 5 pixels take 15 bytes, rounded up to 16.
    // The padding keeps the zeros the vector was filled with.
    const std::size_t rowBytes = (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t{3};
    constexpr std::size_t kHeaderBytes = 14 + 40;
    const std::size_t imageBytes = rowBytes * height;

    std::vector<char> file(kHeaderBytes + imageBytes, 0);
    file[0] = 'B';
    file[1] = 'M';
    putLittleEndian(file, 2, static_cast<std::uint32_t>(file.size()), 4);
    putLittleEndian(file, 10, kHeaderBytes, 4);
    putLittleEndian(file, 14, 40, 4);  // BITMAPINFOHEADER
    putLittleEndian(file, 18, width, 4);
    putLittleEndian(file, 22, height, 4);  // positive: rows bottom-up
    putLittleEndian(file, 26, 1, 2);
    putLittleEndian(file, 28, 24, 2);
    putLittleEndian(file, 34, static_cast<std::uint32_t>(imageBytes), 4);
    putLittleEndian(file, 38, 2835, 4);  // 72 dpi
    putLittleEndian(file, 42, 2835, 4);

    for (int row = 0; row < height; ++row) {
        // Row 0 of the file is the rectangle's lowest, y2 - 1. Each pixel goes out as blue, green,
        // red.
        const std::uint16_t* source = buffer.pixels() + static_cast<std::size_t>(y2 - 1 - row) * buffer.width() + x1;
        char* out = file.data() + kHeaderBytes + rowBytes * row;
        for (int x = 0; x < width; ++x) {
            const unsigned pixel = source[x];
            *out++ = static_cast<char>(widen(pixel & 0x1F, 5));
            *out++ = static_cast<char>(widen((pixel >> 5) & 0x3F, 6));
            *out++ = static_cast<char>(widen(pixel >> 11, 5));
        }
    }

    std::ofstream stream(path, std::ios::binary | std::ios::trunc);
    if (!stream) return false;
    stream.write(file.data(), static_cast<std::streamsize>(file.size()));
    stream.close();
    // Tested after close(), since buffered bytes may fail only when they are flushed.
    if (!stream) {
        std::remove(path.c_str());
        return false;
    }
    return true;
}

}  // namespace tovra::platform::compositor
