// Reads the 24-bit BMP files that the library writes, independently of its
// writer, so the tests can check what a capture holds.
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace tovra::test {

// Turns an uncompressed 24-bit BMP into rows of 0xRRGGBB pixels, and cuts such colours down to
// RGB565 for comparison. The reader takes the whole file into memory and checks its headers and
// then its length before it copies a pixel; a file that fails a check gives nullopt.
struct Bitmap {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;  // 0xRRGGBB, rows top to bottom

    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// The RGB888 colour cut down to RGB565, as the screen keeps it.
inline int toRgb565(std::uint32_t rgb) {
    // Keeps the top 5, 6 and 5 bits: 0xFF8040 becomes 0xF800 | 0x0400 | 0x0008 = 0xFC08.
    return static_cast<int>(((rgb >> 8) & 0xF800) | ((rgb >> 5) & 0x07E0) | ((rgb >> 3) & 0x001F));
}

inline std::optional<Bitmap> readBmp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<unsigned char> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto u32 = [&](std::size_t at) {
        return static_cast<std::uint32_t>(file[at] | file[at + 1] << 8 | file[at + 2] << 16 | file[at + 3] << 24);
    };
    const auto u16 = [&](std::size_t at) { return static_cast<unsigned>(file[at] | file[at + 1] << 8); };
    // The size test comes first because u16 and u32 index without a check; 54 bytes cover both
    // headers, 14 and 40.
    if (file.size() < 54 || file[0] != 'B' || file[1] != 'M') return std::nullopt;
    if (u32(2) != file.size() || u32(14) != 40 || u16(26) != 1 || u16(28) != 24 || u32(30) != 0) return std::nullopt;
    Bitmap bitmap;
    bitmap.width = static_cast<int>(u32(18));
    const int height = static_cast<int>(u32(22));
    const bool bottomUp = height > 0;
    bitmap.height = bottomUp ? height : -height;
    const std::size_t offset = u32(10);
    // Stored rows are padded to a multiple of 4 bytes: a width of 3 gives 9 bytes, rounded up to
    // 12.
    const std::size_t rowBytes = (static_cast<std::size_t>(bitmap.width) * 3 + 3) / 4 * 4;
    if (bitmap.width <= 0 || offset + rowBytes * bitmap.height > file.size()) return std::nullopt;
    bitmap.pixels.resize(static_cast<std::size_t>(bitmap.width) * bitmap.height);
    for (int y = 0; y < bitmap.height; ++y) {
        // A positive height means the bottom row is stored first, so with height 2, y = 0 reads
        // stored row 1.
        const std::size_t row = offset + rowBytes * (bottomUp ? bitmap.height - 1 - y : y);
        for (int x = 0; x < bitmap.width; ++x) {
            const unsigned char* bgr = &file[row + 3 * static_cast<std::size_t>(x)];
            bitmap.pixels[static_cast<std::size_t>(y) * bitmap.width + x] = bgr[2] << 16 | bgr[1] << 8 | bgr[0];
        }
    }
    return bitmap;
}

}  // namespace tovra::test
