// The image exports, run headless: pictures are written at run time, loaded,
// drawn into the back buffer and read back through the BMP writer.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "bmp_reader.h"
#include "picture_writer.h"
#include "tovra_media.h"
#include "window_fixture.h"

namespace {

using tovra::test::Bitmap;
using tovra::test::encodeJpeg;
using tovra::test::encodePng;
using tovra::test::pngOf;
using tovra::test::PngSpec;
using tovra::test::Rgba;
using tovra::test::toRgb565;

constexpr int kScreenWidth = 32, kScreenHeight = 24;
// A green that none of the colours below shares, so a pixel left untouched is told from one drawn
// in any of them.
constexpr Rgba kBackground{0, 128, 0};
constexpr Rgba kRed{255, 0, 0}, kBlue{0, 0, 255}, kWhite{255, 255, 255}, kBlack{0, 0, 0};

// Gives the 16-bit value the screen should hold, to be compared with toRgb565 of a captured pixel.
// The alpha of the colour plays no part.
int colourOf(const Rgba& c) { return dxlib_color(c.red, c.green, c.blue); }

// A 4 by 4 picture of sixteen different colours; pixel (x, y) of it.
Rgba gridColour(int x, int y) { return {40 + 60 * x, 40 + 60 * y, 8 * (x + 4 * y)}; }
// Row by row, so pixel (x, y) is at index 4 * y + x. Red tells the column and green the row in
// steps of 60, wide enough to stay apart in 5 and 6 bits; a pixel sampled one off is therefore
// noticed.
std::vector<Rgba> gridPixels() {
    std::vector<Rgba> pixels;
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) pixels.push_back(gridColour(x, y));
    }
    return pixels;
}

class ImageTest : public tovra::test::WindowTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(WindowTest::SetUp());
        // Kept apart from SetUp because tests that shut the platform down call it again to go on.
        start();
    }

    void start(int screenWidth = kScreenWidth) {
        // A fatal failure here ends this function alone. A caller that must not go on without a
        // screen has to wrap the call in ASSERT_NO_FATAL_FAILURE.
        ASSERT_EQ(init(screenWidth, kScreenHeight), 0);
        clearTo(kBackground);
    }
    static void clearTo(const Rgba& colour) {
        // Sets the colour first, then fills with it; the colour stays in force for later fills.
        dxlib_window_background_color(colour.red, colour.green, colour.blue);
        dxlib_window_background_fill();
    }

    std::string write(const std::string& name, const std::vector<unsigned char>& bytes) const {
        const std::string path = file(name);
        // A failed write is reported, yet the path is returned all the same and the load that
        // follows fails too.
        EXPECT_TRUE(tovra::test::writeFile(path, bytes));
        return path;
    }
    // Writes the picture and loads it with that key.
    int load(const std::vector<unsigned char>& bytes, const Rgba& key = {1, 2, 3}) {
        // A new name for each call, so that no two loads made here share a file; tests about one
        // file loaded twice write it themselves. The name ends in .png for JPEG and junk bytes as
        // well, so the format has to be told from the contents.
        const std::string path = write("picture" + std::to_string(++files_) + ".png", bytes);
        return dxlib_image_load(path.c_str(), key.red, key.green, key.blue);
    }

    Bitmap capture() const {
        const std::string path = file("capture.bmp");
        int width = 0, height = 0;
        // Asks for the size instead of using the constants, since a test may have started with a
        // screen of another width.
        EXPECT_EQ(dxlib_image_get_size(TOVRA_MEDIA_SCREEN_BACK, &width, &height), 0);
        EXPECT_EQ(dxlib_window_write_screen_image_bmp(0, 0, width, height, path.c_str()), 0);
        const std::optional<Bitmap> bitmap = tovra::test::readBmp(path);
        EXPECT_TRUE(bitmap.has_value());
        return bitmap.value_or(
            Bitmap{kScreenWidth, kScreenHeight, std::vector<std::uint32_t>(kScreenWidth * kScreenHeight, 0)});
    }

    // Every screen pixel against expected(x, y), the screen value it must hold.
    static void expectScreen(const Bitmap& screen, const std::function<int(int, int)>& expected) {
        int faults = 0;
        for (int y = 0; y < screen.height; ++y) {
            for (int x = 0; x < screen.width; ++x) {
                // A correct pixel moves on before the counter is touched, so faults counts wrong
                // ones alone, and beyond five they are no longer reported. A screen that is wrong
                // throughout gives 5 messages and not 32 × 24 = 768.
                if (toRgb565(screen.at(x, y)) == expected(x, y) || ++faults > 5) continue;
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") is 0x" << std::hex << toRgb565(screen.at(x, y))
                              << ", expected 0x" << expected(x, y);
            }
        }
    }

private:
    // Starts at 0 for each test, as gtest makes a new fixture object for each.
    int files_ = 0;
};

// Each channel of a screen pixel within one step of c blended over the
// background at alpha.
void expectBlended(std::uint32_t pixel, const Rgba& c, int alpha, const Rgba& under = kBackground) {
    // Integer blend rounded to the nearest: red 255 at alpha 128 over 0 is (32640 + 127) / 255 =
    // 128. Alpha 255 gives the top colour exactly and alpha 0 the one beneath, so the same check
    // serves opaque and hidden pixels.
    const auto mix = [&](int top, int bottom) { return (top * alpha + bottom * (255 - alpha) + 127) / 255; };
    const int expected = dxlib_color(mix(c.red, under.red), mix(c.green, under.green), mix(c.blue, under.blue));
    const int actual = toRgb565(pixel);
    // The channels are compared one by one, for in the whole 16-bit value a single step of red
    // counts 2048 and a tolerance of 1 would mean nothing.
    EXPECT_NEAR(actual >> 11, expected >> 11, 1) << "red";
    EXPECT_NEAR((actual >> 5) & 0x3F, (expected >> 5) & 0x3F, 1) << "green";
    EXPECT_NEAR(actual & 0x1F, expected & 0x1F, 1) << "blue";
}

// ---- Decoding ---------------------------------------------------------------

struct FormatCase {
    const char* name;
    PngSpec spec;
    std::vector<Rgba> expected;  // what the 2 by 2 picture holds
};

// Samples go row by row in the channel order of the colour type and in the range of the bit depth:
// twelve values up to 255 for RGB at 8 bits, four values up to 15 for grey at 4 bits.
PngSpec spec(int colourType, int bitDepth, std::vector<unsigned> samples) {
    PngSpec result;
    result.width = result.height = 2;
    result.colourType = colourType;
    result.bitDepth = bitDepth;
    result.samples = std::move(samples);
    return result;
}

// Takes the spec by value and hands it back changed, so that a table entry can be built in one
// expression. An alpha list left out means a palette without transparency.
PngSpec withPalette(PngSpec result, std::vector<png_color> palette, std::vector<png_byte> alpha = {}) {
    result.palette = std::move(palette);
    result.paletteAlpha = std::move(alpha);
    return result;
}

// libpng's png_color_16 holds index, red, green, blue and grey in this order: {0, 0, 0, 255, 0} in
// the table names blue and {0, 0, 0, 0, 85} the grey 85.
PngSpec withTransparent(PngSpec result, png_color_16 colour) {
    result.transparent = colour;
    return result;
}

std::vector<FormatCase> formatCases() {
    // The four greys that 2 bits can hold, spread over the full range in steps of 85. The other
    // depths reach the same ones: 5 of 15 at 4 bits and 0x5555 at 16 bits are both 85, and at 1
    // bit a set sample is 255.
    const std::vector<Rgba> greys = {{0, 0, 0}, {85, 85, 85}, {170, 170, 170}, {255, 255, 255}};
    return {
        {"Rgb8",
         spec(PNG_COLOR_TYPE_RGB, 8, {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255}),
         {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}}},
        {"Rgba8",
         spec(PNG_COLOR_TYPE_RGB_ALPHA, 8, {255, 0, 0, 255, 9, 9, 9, 0, 0, 0, 255, 128, 255, 255, 255, 255}),
         {{255, 0, 0, 255}, {9, 9, 9, 0}, {0, 0, 255, 128}, {255, 255, 255, 255}}},
        {"Grey8", spec(PNG_COLOR_TYPE_GRAY, 8, {0, 85, 170, 255}), greys},
        {"Grey1", spec(PNG_COLOR_TYPE_GRAY, 1, {0, 1, 1, 0}), {greys[0], greys[3], greys[3], greys[0]}},
        {"Grey2", spec(PNG_COLOR_TYPE_GRAY, 2, {0, 1, 2, 3}), greys},
        {"Grey4", spec(PNG_COLOR_TYPE_GRAY, 4, {0, 5, 10, 15}), greys},
        {"Grey16", spec(PNG_COLOR_TYPE_GRAY, 16, {0, 0x5555, 0xAAAA, 0xFFFF}), greys},
        {"GreyAlpha8",
         spec(PNG_COLOR_TYPE_GRAY_ALPHA, 8, {40, 255, 80, 0, 120, 128, 250, 255}),
         {{40, 40, 40, 255}, {80, 80, 80, 0}, {120, 120, 120, 128}, {250, 250, 250, 255}}},
        {"Rgb16",
         spec(PNG_COLOR_TYPE_RGB, 16, {0xFFFF, 0, 0, 0, 0xFFFF, 0, 0, 0, 0xFFFF, 0x8080, 0x8080, 0x8080}),
         {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {128, 128, 128}}},
        {"Rgba16",
         spec(PNG_COLOR_TYPE_RGB_ALPHA, 16,
              {0xFFFF, 0, 0, 0xFFFF, 0, 0, 0, 0, 0, 0, 0xFFFF, 0x8080, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF}),
         {{255, 0, 0, 255}, {0, 0, 0, 0}, {0, 0, 255, 128}, {255, 255, 255, 255}}},
        {"Palette8",
         withPalette(spec(PNG_COLOR_TYPE_PALETTE, 8, {0, 1, 2, 1}), {{10, 20, 30}, {200, 100, 50}, {0, 0, 0}}),
         {{10, 20, 30}, {200, 100, 50}, {0, 0, 0}, {200, 100, 50}}},
        {"Palette1",
         withPalette(spec(PNG_COLOR_TYPE_PALETTE, 1, {1, 0, 0, 1}), {{255, 255, 0}, {0, 0, 255}}),
         {{0, 0, 255}, {255, 255, 0}, {255, 255, 0}, {0, 0, 255}}},
        {"Palette4WithTrns",
         withPalette(spec(PNG_COLOR_TYPE_PALETTE, 4, {0, 1, 2, 0}), {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}},
                     {255, 0, 128}),
         {{255, 0, 0, 255}, {0, 255, 0, 0}, {0, 0, 255, 128}, {255, 0, 0, 255}}},
        {"RgbWithTrns",
         withTransparent(spec(PNG_COLOR_TYPE_RGB, 8, {255, 0, 0, 0, 0, 255, 0, 255, 0, 0, 0, 255}),
                         png_color_16{0, 0, 0, 255, 0}),
         {{255, 0, 0}, {0, 0, 255, 0}, {0, 255, 0}, {0, 0, 255, 0}}},
        {"GreyWithTrns",
         withTransparent(spec(PNG_COLOR_TYPE_GRAY, 8, {0, 85, 170, 255}), png_color_16{0, 0, 0, 0, 85}),
         {greys[0], {85, 85, 85, 0}, greys[2], greys[3]}},
    };
}

TEST_F(ImageTest, EveryPngLayoutDecodesToItsPixels) {
    for (const FormatCase& format : formatCases()) {
        SCOPED_TRACE(format.name);
        // All layouts are drawn at the same place. A hidden or translucent pixel would otherwise
        // show the picture before it.
        clearTo(kBackground);
        const std::vector<unsigned char> bytes = encodePng(format.spec);
        // An empty result means that the encoder failed, which is no fault of the loader under
        // test.
        ASSERT_FALSE(bytes.empty());
        const int handle = load(bytes);
        ASSERT_NE(handle, -1);
        ASSERT_EQ(dxlib_image_draw(0, 0, 2, 2, 0, 0, 2, 2, handle), 0);
        const Bitmap screen = capture();
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE("pixel " + std::to_string(i));
            // Index 3 is pixel (1, 1). The alpha of the expected colour decides what is seen: at 0
            // the background must show through, whatever colour the sample holds.
            expectBlended(screen.at(i % 2, i / 2), format.expected[i], format.expected[i].alpha);
        }
        // The pixel just right of the picture, to catch a draw that is a column too wide.
        EXPECT_EQ(toRgb565(screen.at(2, 0)), colourOf(kBackground));
        dxlib_image_free(handle);
    }
}

TEST_F(ImageTest, InterlacedPngDecodesEveryPass) {
    // Eight by eight touches all seven passes of Adam7.
    std::vector<Rgba> pixels;
    for (int y = 0; y < 8; ++y) {
        // Red tells the column and green the row, so a pass whose pixels land in the wrong place
        // shows up.
        for (int x = 0; x < 8; ++x) pixels.push_back({x * 32, y * 32, (x + y) * 16});
    }
    PngSpec interlaced = pngOf(8, 8, pixels);
    interlaced.interlaced = true;
    const int handle = load(encodePng(interlaced));
    ASSERT_NE(handle, -1);
    ASSERT_EQ(dxlib_image_draw(0, 0, 8, 8, 0, 0, 8, 8, handle), 0);
    expectScreen(capture(),
                 [&](int x, int y) { return x < 8 && y < 8 ? colourOf(pixels[y * 8 + x]) : colourOf(kBackground); });
}

TEST_F(ImageTest, JpegLoads) {
    // One colour all over, which JPEG's lossy coding hardly changes; a pixel well inside is then
    // held to one step per channel.
    const std::vector<Rgba> pixels(16 * 16, Rgba{200, 40, 40});
    const int handle = load(encodeJpeg(16, 16, pixels));
    ASSERT_NE(handle, -1);
    int width = 0, height = 0;
    EXPECT_EQ(dxlib_image_get_size(handle, &width, &height), 0);
    EXPECT_EQ(width, 16);
    EXPECT_EQ(height, 16);
    ASSERT_EQ(dxlib_image_draw(0, 0, 16, 16, 0, 0, 16, 16, handle), 0);
    expectBlended(capture().at(8, 8), pixels[0], 255);
}

// A smooth 16 by 16 picture, which JPEG keeps within a unit or two.
std::vector<Rgba> gradientPixels() {
    std::vector<Rgba> pixels;
    for (int y = 0; y < 16; ++y) {
        // Red runs from 30 to 240, green from 220 down to 40 and blue from 90 to 210. Nothing
        // reaches 0 or 255, where clipping could hide a wrong conversion.
        for (int x = 0; x < 16; ++x) pixels.push_back({30 + 14 * x, 220 - 12 * y, 90 + 4 * (x + y)});
    }
    return pixels;
}

// CMYK and YCCK JPEGs (Photoshop's, ImageMagick's) come out as the RGB
// picture they were made from, as viewers show them.
TEST_F(ImageTest, CmykAndYcckJpegsLoadAsTheirRgbPicture) {
    const std::vector<Rgba> pixels = gradientPixels();
    // Clears, loads, draws and captures. It uses EXPECT because gtest's fatal assertions need a
    // function that returns nothing, while this one returns the screen.
    const auto screenOf = [&](const std::vector<unsigned char>& bytes) {
        clearTo(kBackground);
        const int handle = load(bytes);
        EXPECT_NE(handle, -1);
        EXPECT_EQ(dxlib_image_draw(0, 0, 16, 16, 0, 0, 16, 16, handle), 0);
        return capture();
    };
    // The reference is the same picture sent through an RGB JPEG and not the source pixels, so
    // that the loss of the coding is on both sides and mainly the colour conversion is compared.
    const Bitmap rgb = screenOf(encodeJpeg(16, 16, pixels));
    std::vector<std::pair<const char*, std::vector<unsigned char>>> cases = {
        {"CMYK", encodeJpeg(16, 16, pixels, JCS_CMYK)}, {"YCCK", encodeJpeg(16, 16, pixels, JCS_YCCK)}};
    // The case made by ImageMagick joins only where its convert command is found; system gives 0
    // when the lookup succeeds. Elsewhere the test still runs with the other two.
    if (std::system("command -v convert >/dev/null") == 0) {
        const std::string png = write("source.png", encodePng(pngOf(16, 16, pixels)));
        const std::string cmyk = file("imagemagick.jpg");
        ASSERT_EQ(std::system(("convert '" + png + "' -colorspace CMYK -quality 100 '" + cmyk + "'").c_str()), 0);
        // Binary mode and stream buffer iterators take the bytes as they are; formatted reading
        // would skip white space within the JPEG.
        std::ifstream in(cmyk, std::ios::binary);
        cases.push_back({"ImageMagick CMYK", {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()}});
    }
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        const Bitmap screen = screenOf(bytes);
        int faults = 0;
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                const int got = toRgb565(screen.at(x, y)), expected = toRgb565(rgb.at(x, y));
                // Two steps of red and blue and three of the finer green are allowed, because the
                // other colour spaces round in their own conversions before the screen's
                // reduction.
                const bool near = std::abs((got >> 11) - (expected >> 11)) <= 2 &&
                                  std::abs(((got >> 5) & 0x3F) - ((expected >> 5) & 0x3F)) <= 3 &&
                                  std::abs((got & 0x1F) - (expected & 0x1F)) <= 2;
                if (!near && ++faults <= 5) {
                    ADD_FAILURE() << "pixel (" << x << ", " << y << ") is 0x" << std::hex << got << ", the RGB one 0x"
                                  << expected;
                }
            }
        }
    }
}

// Where the entropy-coded data of a JPEG's first scan begins: just after
// its start-of-scan header; the file's size when it has none.
std::size_t scanDataStart(const std::vector<unsigned char>& jpeg) {
    // Walks the segments from just after the two-byte start marker. Each has a two-byte marker and
    // then a big-endian length that counts its own two bytes: a segment at 2 with length 16 puts
    // the next at 2 + 2 + 16 = 20. The loop condition keeps all four bytes inside the file.
    for (std::size_t at = 2; at + 4 <= jpeg.size();) {
        const std::size_t length = std::size_t{jpeg[at + 2]} << 8 | jpeg[at + 3];
        // 0xDA marks the start of scan. Its header is stepped over like any other segment, and
        // what follows is the coded data.
        if (jpeg[at + 1] == 0xDA) return at + 2 + length;
        at += 2 + length;
    }
    return jpeg.size();
}

TEST_F(ImageTest, DamagedTruncatedAndUnknownFilesGiveMinusOne) {
    const std::vector<unsigned char> png = encodePng(pngOf(4, 4, gridPixels()));
    const std::vector<unsigned char> jpeg = encodeJpeg(16, 16, std::vector<Rgba>(256, kRed));
    // The undamaged files have to load first, otherwise the failures below would prove nothing
    // about the damage.
    ASSERT_NE(load(png), -1);
    ASSERT_NE(load(jpeg), -1);

    const auto cut = [](const std::vector<unsigned char>& bytes, std::size_t length) {
        // length must not be greater than the number of bytes there are.
        return std::vector<unsigned char>(bytes.begin(), bytes.begin() + length);
    };
    const auto flipped = [](std::vector<unsigned char> bytes, std::size_t at) {
        // The exclusive or with a value other than zero changes the byte whatever it was, which
        // writing a fixed value would not ensure.
        bytes[at] ^= 0x5A;
        return bytes;
    };
    // The position of the chunk's type. Its data starts 4 bytes on, so idat + 6 in the table is
    // the third data byte, just behind the two-byte zlib header. The end chunk, without data, is
    // the file's last 12 bytes: length, type and checksum.
    const std::size_t idat = std::string(png.begin(), png.end()).find("IDAT");
    ASSERT_NE(idat, std::string::npos);
    const std::size_t scan = scanDataStart(jpeg);
    ASSERT_LT(scan, jpeg.size());
    // Keeps the file up to at, adds the gap and closes it with a proper end marker. The decoder
    // then meets a file that ends as it should while its picture data is short or has stray bytes
    // in it.
    const auto withEndMarkerAt = [&](std::size_t at, std::vector<unsigned char> gap) {
        std::vector<unsigned char> bytes = cut(jpeg, at);
        bytes.insert(bytes.end(), gap.begin(), gap.end());
        bytes.insert(bytes.end(), {0xFF, 0xD9});
        return bytes;
    };
    struct Damage {
        const char* name;
        std::vector<unsigned char> bytes;
    };
    // Cases range from nothing at all to a single missing byte, and each has to give -1 and not a
    // partly decoded picture. The scan cut halfway keeps half of the bytes between the scan header
    // and the end marker.
    const Damage damages[] = {
        {"empty", {}},
        {"png signature only", cut(png, 8)},
        {"png header cut", cut(png, 20)},
        {"png half", cut(png, png.size() / 2)},
        {"png without its end chunk", cut(png, png.size() - 12)},
        {"png one byte short", cut(png, png.size() - 1)},
        {"png header damaged", flipped(png, 18)},
        {"png data damaged", flipped(png, idat + 6)},
        {"jpeg start marker only", cut(jpeg, 3)},
        {"jpeg half", cut(jpeg, jpeg.size() / 2)},
        {"jpeg without its end marker", cut(jpeg, jpeg.size() - 2)},
        // libjpeg fills in what is missing and only warns.
        {"jpeg scan followed at once by its end marker", withEndMarkerAt(scan, {})},
        {"jpeg scan cut halfway", withEndMarkerAt(scan + (jpeg.size() - 2 - scan) / 2, {})},
        {"jpeg stray bytes before its end marker", withEndMarkerAt(jpeg.size() - 2, {1, 2, 3, 4, 5, 6, 7, 8})},
        {"jpeg header damaged",
         [&] {
             // The start marker and the next marker stay. The bytes after them, now 0xFF 0xFF,
             // claim a segment of 65535 bytes in a file of 200.
             std::vector<unsigned char> bytes = cut(jpeg, 4);
             bytes.resize(200, 0xFF);
             return bytes;
         }()},
        {"unknown format", {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0}},
        {"text", {'h', 'e', 'l', 'l', 'o', '\n'}},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        EXPECT_EQ(load(damage.bytes), -1);
        // The same bytes go through the load from memory as well. The empty case is left to the
        // test of that export, which passes a size of 0.
        if (!damage.bytes.empty()) {
            EXPECT_EQ(dxlib_image_load_from_memory(damage.bytes.data(), int(damage.bytes.size()), 0, 0, 0), -1);
        }
    }
}

void putBigEndian(std::vector<unsigned char>& bytes, std::size_t at, std::uint32_t value, int size) {
    // The first byte gets the highest bits: 16384 is 0x4000, so size 2 writes 0x40 and then 0x00.
    // The bytes must exist already, as nothing is appended.
    for (int i = 0; i < size; ++i) bytes[at + i] = static_cast<unsigned char>(value >> (8 * (size - 1 - i)));
}

// The PNG file with another size in its header, whose checksum is made good
// again so that the header itself reads as sound.
std::vector<unsigned char> withClaimedSize(std::vector<unsigned char> png, std::uint32_t width, std::uint32_t height) {
    // After the 8 bytes of signature come the header chunk's length and type, 4 bytes each, so the
    // width is at 16 and the height at 20. Both have to be in place before the checksum is
    // computed over them.
    putBigEndian(png, 16, width, 4);
    putBigEndian(png, 20, height, 4);
    // CRC-32 of the chunk's type and data, bytes 12 to 28.
    std::uint32_t crc = 0xFFFFFFFF;
    for (std::size_t i = 12; i < 29; ++i) {
        crc ^= png[i];
        // Takes out one bit at a time, the lowest first. 0 - (crc & 1) is all ones when that bit
        // is set and zero otherwise, so the polynomial is applied only then.
        for (int bit = 0; bit < 8; ++bit) crc = crc >> 1 ^ (0xEDB88320 & (0 - (crc & 1)));
    }
    // PNG stores the inverted value, right after the 13 bytes of header data that end at 28.
    putBigEndian(png, 29, ~crc, 4);
    return png;
}

// The JPEG file with another size in its frame header, its scan cut off
// right after the scan header and followed by the end marker.
std::vector<unsigned char> jpegClaiming(std::uint16_t width, std::uint16_t height) {
    std::vector<unsigned char> jpeg = encodeJpeg(16, 16, std::vector<Rgba>(256, kRed));
    // The marker of a baseline frame header. Its length takes 2 bytes and the sample precision 1,
    // which puts the height at 5 and the width at 7 from the marker; JPEG has the height first.
    const std::size_t frame = std::string(jpeg.begin(), jpeg.end()).find("\xFF\xC0");
    putBigEndian(jpeg, frame + 5, height, 2);
    putBigEndian(jpeg, frame + 7, width, 2);
    // The scan header stays and all coded data goes, so that besides its headers the file has
    // nothing to fill the claimed size with.
    jpeg.resize(scanDataStart(jpeg));
    jpeg.insert(jpeg.end(), {0xFF, 0xD9});
    return jpeg;
}

TEST_F(ImageTest, AHeaderClaimingAHugePictureFailsWithoutTakingItsMemory) {
    // Each file holds a few bytes of pixels; decoded, the claim takes a
    // gigabyte and more.
    const std::vector<unsigned char> pngPicture = encodePng(pngOf(4, 4, gridPixels()));
    const struct {
        const char* name;
        std::vector<unsigned char> bytes;
    } claims[] = {
        {"png of 20000 by 20000", withClaimedSize(pngPicture, 20000, 20000)},
        {"png of 16384 by 16384", withClaimedSize(pngPicture, 16384, 16384)},
        {"jpeg of 20000 by 20000", jpegClaiming(20000, 20000)},
        {"jpeg of 16384 by 16384", jpegClaiming(16384, 16384)},
        {"jpeg of 12320 by 65472", jpegClaiming(12320, 65472)},
    };
    for (const auto& claim : claims) {
        SCOPED_TRACE(claim.name);
        // ru_maxrss is the highest resident size so far, in kilobytes on Linux. The difference
        // shows memory that was taken and given back within the load, which the size afterwards
        // would not. The bound of 400 * 1024 is 400 MB.
        rusage before{}, after{};
        getrusage(RUSAGE_SELF, &before);
        EXPECT_EQ(load(claim.bytes), -1);
        getrusage(RUSAGE_SELF, &after);
        EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 400 * 1024) << "kilobytes";
    }
}

TEST_F(ImageTest, PicturesUpToTheLargestSideLoadAndLargerOnesGiveMinusOne) {
    constexpr int kLargest = 16384;
    const struct {
        int width, height;
        bool loads;
    } sizes[] = {{kLargest, 1, true}, {1, kLargest, true}, {kLargest + 1, 1, false}, {1, kLargest + 1, false}};
    for (const auto& size : sizes) {
        const std::vector<Rgba> pixels(static_cast<std::size_t>(size.width) * size.height, kRed);
        // The png is the first element, which is how the trace below tells the two formats apart:
        // by comparing the address with the array's start.
        const std::vector<unsigned char> files[] = {encodePng(pngOf(size.width, size.height, pixels)),
                                                    encodeJpeg(size.width, size.height, pixels)};
        for (const std::vector<unsigned char>& bytes : files) {
            SCOPED_TRACE(testing::Message()
                         << size.width << " by " << size.height << (&bytes == files ? " png" : " jpeg"));
            const int handle = load(bytes);
            EXPECT_EQ(handle != -1, size.loads);
            int width = 0, height = 0;
            // The size is compared only for pictures that should load; for the others the check of
            // the handle says it all.
            if (size.loads && dxlib_image_get_size(handle, &width, &height) == 0) {
                EXPECT_EQ(width, size.width);
                EXPECT_EQ(height, size.height);
            }
        }
    }
}

// A 1-bit grey PNG of that size, black, written a row at a time: a few
// kilobytes for millions of pixels.
std::vector<unsigned char> blackPng(std::uint32_t width, std::uint32_t height, bool interlaced = false) {
    std::vector<unsigned char> bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back to this point, where setjmp then returns a value
    // other than 0. The writer is freed and the empty result stands for the failure.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &bytes, tovra::test::detail::appendToVector, tovra::test::detail::noFlush);
    png_set_IHDR(png, info, width, height, 1, PNG_COLOR_TYPE_GRAY,
                 interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // One bit a pixel, rounded up to whole bytes: 8193 pixels take 1025. The vector starts out
    // zeroed, which is black in a grey picture.
    const std::vector<png_byte> row((width + 7) / 8);
    // Gives 7 for an interlaced picture and 1 otherwise. In each pass libpng wants all rows at
    // full width and picks the pixels of that pass itself, hence the loop over every row.
    const int passes = png_set_interlace_handling(png);
    for (int pass = 0; pass < passes; ++pass) {
        for (std::uint32_t y = 0; y < height; ++y) png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return bytes;
}

std::int64_t statusBytes(const char* field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        // A line reads like "VmRSS:   1234 kB". The cut drops the field and its colon, stoll skips
        // the blanks and stops at the unit, and the kilobytes become bytes. A field that is not
        // there gives -1.
        if (line.rfind(field, 0) == 0) return std::stoll(line.substr(std::string(field).size() + 1)) * 1024;
    }
    return -1;
}

TEST_F(ImageTest, PicturesOfMoreThanTheLargestAreaGiveMinusOneAndTheLargestLoadsInItsStoredSize) {
    constexpr std::int64_t kMegabyte = 1 << 20;
    // Allowed by its sides but not by its area: 268,435,456 pixels. 8193 by 8193 makes 67,125,249,
    // just above the 67,108,864 of 8192 by 8192.
    const std::vector<unsigned char> largestSide = blackPng(16384, 16384);
    const std::vector<unsigned char> oneMore = blackPng(8193, 8193);
    std::printf("16384 by 16384: %zu bytes, 8193 by 8193: %zu bytes\n", largestSide.size(), oneMore.size());
    for (const std::vector<unsigned char>* refused : {&largestSide, &oneMore}) {
        // VmRSS is what the process holds now and VmHWM the most it has held. Their difference
        // also covers memory that was freed again before the load returned.
        const std::int64_t before = statusBytes("VmRSS");
        EXPECT_EQ(load(*refused), -1);
        EXPECT_LT(statusBytes("VmHWM") - before, 4 * kMegabyte);
    }
    // Stored as 16 bits a pixel without an alpha plane: 128 MB, and a row
    // or two more on the way, interlaced or not.
    for (const bool interlaced : {false, true}) {
        SCOPED_TRACE(interlaced ? "interlaced" : "not interlaced");
        const std::vector<unsigned char> largest = blackPng(8192, 8192, interlaced);
        const std::int64_t before = statusBytes("VmRSS");
        const int handle = load(largest);
        ASSERT_GT(handle, 0);
        const std::int64_t peak = statusBytes("VmHWM") - before;
        std::printf("8192 by 8192 (%zu bytes): %.1f MB at the peak\n", largest.size(),
                    static_cast<double>(peak) / kMegabyte);
#ifndef __SANITIZE_ADDRESS__
        // 8192 × 8192 × 2 bytes are exactly 128 MB, so 2 MB remain for everything else. A second
        // full buffer, or four bytes a pixel on the way, would break the bound. AddressSanitizer
        // adds memory of its own, hence the exception.
        EXPECT_LT(peak, 130 * kMegabyte);
#endif
        EXPECT_EQ(drawnPixel(handle), 0);
        // Freed before the next round, so that the interlaced picture is not measured with this
        // one still held.
        ASSERT_EQ(dxlib_image_free(handle), 0);
    }
}

// A PNG whose chunk after the header claims almost 2 GB of data, of which
// the file holds 8 bytes.
std::vector<unsigned char> pngWithHugeChunk(const char* type) {
    std::vector<unsigned char> png = encodePng(pngOf(1, 1, {kRed}));
    // 33 is 8 bytes of signature plus length, type, 13 bytes of data and checksum of the header
    // chunk: 8 + 4 + 4 + 13 + 4.
    png.resize(33);  // signature and header chunk
    // The length 0x7FFFFF00, that is 2,147,483,392 bytes, then four zeros as room for the type,
    // then the 8 bytes of data that are really there.
    const unsigned char chunk[] = {0x7F, 0xFF, 0xFF, 0x00, 0, 0, 0, 0, 'k', 'e', 'y', 0, 'v', 'a', 'l', 'u'};
    png.insert(png.end(), std::begin(chunk), std::end(chunk));
    // The new chunk starts at 33 and its type follows the four length bytes, hence 37.
    std::copy(type, type + 4, png.begin() + 37);
    return png;
}

TEST_F(ImageTest, AChunkClaimingGigabytesFailsWithoutTakingThem) {
    for (const char* type : {"tEXt", "zTXt", "iTXt", "sPLT", "iCCP"}) {
        SCOPED_TRACE(type);
        const std::vector<unsigned char> png = pngWithHugeChunk(type);
        // 33 bytes kept and 16 added.
        ASSERT_EQ(png.size(), 49u);
        rusage before{}, after{};
        getrusage(RUSAGE_SELF, &before);
        EXPECT_EQ(dxlib_image_load_from_memory(png.data(), int(png.size()), 0, 0, 0), -1);
        getrusage(RUSAGE_SELF, &after);
        EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 64 * 1024) << "kilobytes";
    }
}

TEST_F(ImageTest, MissingFilesAndDirectoriesGiveMinusOne) {
    EXPECT_EQ(dxlib_image_load(file("none.png").c_str(), 0, 0, 0), -1);
    // The name exists and Linux even lets a directory be opened for reading, so the load has to
    // fail at a later point than for a missing file.
    std::filesystem::create_directory(file("folder.png"));
    EXPECT_EQ(dxlib_image_load(file("folder.png").c_str(), 0, 0, 0), -1);
    EXPECT_EQ(dxlib_image_load(nullptr, 0, 0, 0), -1);
}

// Holds the test's address space to what it uses now and a little more, so
// that a picture's memory is refused whatever the machine would lend.
class AddressSpaceLimit {
public:
    explicit AddressSpaceLimit(std::size_t headroom) {
        // Kept for the destructor, which puts it back.
        getrlimit(RLIMIT_AS, &previous_);
        std::ifstream statm("/proc/self/statm");
        std::size_t pages = 0;
        // The first number in statm is the size of the whole address space in pages, which is what
        // RLIMIT_AS is measured against.
        statm >> pages;
        rlimit limited = previous_;
        // Only the soft limit is lowered. The hard one stays, so an ordinary process may raise the
        // soft limit again afterwards.
        limited.rlim_cur = pages * static_cast<std::size_t>(sysconf(_SC_PAGESIZE)) + headroom;
        setrlimit(RLIMIT_AS, &limited);
    }
    ~AddressSpaceLimit() { setrlimit(RLIMIT_AS, &previous_); }
    // A copy would put the limit back a second time, and at the wrong moment.
    AddressSpaceLimit(const AddressSpaceLimit&) = delete;
    AddressSpaceLimit& operator=(const AddressSpaceLimit&) = delete;

private:
    rlimit previous_{};
};

TEST_F(ImageTest, EachFailedLoadLogsThePictureAndWhy) {
    const std::vector<unsigned char> png = encodePng(pngOf(4, 4, gridPixels()));
    const std::vector<unsigned char> text = {'h', 'e', 'l', 'l', 'o', '\n'};
    const std::vector<unsigned char> half(png.begin(), png.begin() + png.size() / 2);
    const std::string textFile = write("text.png", text);
    const std::string halfFile = write("half.png", half);
    // 8192 by 8192 pixels claimed, the most a picture may have: 128 MB to
    // decode into.
    const std::string hugeFile = write("huge.png", withClaimedSize(png, 8192, 8192));
    // One pixel too many on a side while the area is tiny; the next one keeps to the side limit
    // and breaks the one on the area. Each has a message of its own.
    const std::string largerFile = write("larger.png", withClaimedSize(png, 16385, 1));
    const std::string tooManyFile = write("too_many.png", withClaimedSize(png, 8193, 8193));
    const std::string missing = file("none.png");
    // The expected lines name the picture as it was asked for, by path or by byte count, and then
    // the reason. A path given in code page 932 appears in UTF-8.
    expectEachLoadLogsItsLine({
        {"missing file", [&] { return dxlib_image_load(missing.c_str(), 0, 0, 0); },
         "picture \"" + missing + "\" not loaded: not found"},
        // 絵.png, named in code page 932 as the game names its files.
        {"code page 932 name", [&] { return dxlib_image_load(file("\x8a\x47.png").c_str(), 0, 0, 0); },
         "picture \"" + file("絵.png") + "\" not loaded: not found"},
        {"text file", [&] { return dxlib_image_load(textFile.c_str(), 0, 0, 0); },
         "picture \"" + textFile + "\" not loaded: not a picture"},
        {"damaged file", [&] { return dxlib_image_load(halfFile.c_str(), 0, 0, 0); },
         "picture \"" + halfFile + "\" not loaded: damaged"},
        {"larger than a picture may be", [&] { return dxlib_image_load(largerFile.c_str(), 0, 0, 0); },
         "picture \"" + largerFile + "\" not loaded: larger than 16384 pixels on a side"},
        {"more pixels than a picture may have", [&] { return dxlib_image_load(tooManyFile.c_str(), 0, 0, 0); },
         "picture \"" + tooManyFile + "\" not loaded: larger than 16384 pixels on a side or 67,108,864 pixels in all"},
#ifndef __SANITIZE_ADDRESS__
        // AddressSanitizer's operator new ends the program when memory cannot
        // be had, where the library would see std::bad_alloc.
        {"too large",
         [&] {
             // 64 MB of headroom where the picture needs 128. The limit lives as long as this
             // lambda runs, so the lines after it are logged and checked with the old limit back.
             const AddressSpaceLimit limit(64 << 20);
             return dxlib_image_load(hugeFile.c_str(), 0, 0, 0);
         },
         "picture \"" + hugeFile + "\" not loaded: too large for memory"},
#endif
        {"text in memory", [&] { return dxlib_image_load_from_memory(text.data(), int(text.size()), 0, 0, 0); },
         "picture from memory (6 bytes) not loaded: not a picture"},
        {"damaged memory", [&] { return dxlib_image_load_from_memory(half.data(), int(half.size()), 0, 0, 0); },
         "picture from memory (" + std::to_string(half.size()) + " bytes) not loaded: damaged"},
    });
    start();
}

// A damaged picture's line carries the decoder's own words: libpng's and
// libjpeg's messages.
TEST_F(ImageTest, DamagedPicturesLogTheDecodersReason) {
    const std::vector<unsigned char> png = encodePng(pngOf(4, 4, gridPixels()));
    const std::vector<unsigned char> jpeg = encodeJpeg(16, 16, std::vector<Rgba>(256, kRed));
    const auto withChunkCrcChanged = [&](const char* chunk) {
        std::vector<unsigned char> bytes = png;
        const std::size_t type = std::string(bytes.begin(), bytes.end()).find(chunk);
        EXPECT_NE(type, std::string::npos) << chunk;
        // The four bytes before the type are the length of the data, and the checksum follows the
        // data. For IHDR the type is at 12 and the length 13, so the byte changed is at 12 + 4 +
        // 13 = 29. The data stays sound, the checksum alone is wrong.
        const std::size_t length = std::size_t{bytes[type - 4]} << 24 | std::size_t{bytes[type - 3]} << 16 |
                                   std::size_t{bytes[type - 2]} << 8 | bytes[type - 1];
        bytes[type + 4 + length] ^= 0x01;
        return bytes;
    };
    const std::vector<unsigned char> jpegHalf(jpeg.begin(), jpeg.begin() + jpeg.size() / 2);
    // Without the end marker's two bytes; eight stray ones and a new end marker are then put on.
    std::vector<unsigned char> jpegStray(jpeg.begin(), jpeg.end() - 2);
    jpegStray.insert(jpegStray.end(), {1, 2, 3, 4, 5, 6, 7, 8, 0xFF, 0xD9});
    const struct {
        const char* name;
        std::vector<unsigned char> bytes;
        const char* reason;  // how the decoder's words begin
    } damages[] = {
        {"png header's CRC", withChunkCrcChanged("IHDR"), "IHDR: CRC error"},
        {"png data's CRC", withChunkCrcChanged("IDAT"), "IDAT: CRC error"},
        {"png cut short", std::vector<unsigned char>(png.begin(), png.end() - 20), "the file ends early"},
        {"jpeg cut short", jpegHalf, "Premature end of JPEG file"},
        // How many of them the scan's decoder takes as its own is libjpeg's
        // business.
        {"jpeg stray bytes", jpegStray, "Corrupt JPEG data: "},
    };
    std::vector<tovra::test::LoadFailure> failures;
    // Each damage is expected to give the same reason twice, loaded from a file and from memory.
    for (const auto& damage : damages) {
        const std::string path = write(std::string(damage.name) + ".pic", damage.bytes);
        // The closing bracket is left out on purpose: what is given is how the line begins, and
        // the decoder may say more.
        const std::string reason = std::string(" not loaded: damaged (") + damage.reason;
        failures.push_back({damage.name, [path] { return dxlib_image_load(path.c_str(), 0, 0, 0); },
                            "picture \"" + path + "\"" + reason});
        // Refers to the table above, which outlives the check. The path is local to this round of
        // the loop, so the other closure holds a copy of it.
        const std::vector<unsigned char>& bytes = damage.bytes;
        failures.push_back(
            {damage.name,
             [&bytes] { return dxlib_image_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), 0, 0, 0); },
             "picture from memory (" + std::to_string(bytes.size()) + " bytes)" + reason});
    }
    expectEachLoadLogsItsLine(failures);
    start();
}

TEST_F(ImageTest, LoadsFromMemory) {
    const std::vector<unsigned char> png = encodePng(pngOf(4, 4, gridPixels()));
    const int handle = dxlib_image_load_from_memory(png.data(), int(png.size()), 1, 2, 3);
    ASSERT_NE(handle, -1);
    ASSERT_EQ(dxlib_image_draw(0, 0, 4, 4, 0, 0, 4, 4, handle), 0);
    expectScreen(capture(),
                 [](int x, int y) { return x < 4 && y < 4 ? colourOf(gridColour(x, y)) : colourOf(kBackground); });

    // No data, no length and a negative length are refused before anything is decoded, even where
    // the pointer leads to a sound picture.
    EXPECT_EQ(dxlib_image_load_from_memory(nullptr, 10, 0, 0, 0), -1);
    EXPECT_EQ(dxlib_image_load_from_memory(png.data(), 0, 0, 0, 0), -1);
    EXPECT_EQ(dxlib_image_load_from_memory(png.data(), -5, 0, 0, 0), -1);
}

// ---- Pictures shared between handles --------------------------------------

// Resident memory of this process, in kilobytes.
long residentKilobytes() {
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    // The second number of statm is the resident part in pages; with pages of 4096 bytes each
    // counts for 4 kilobytes.
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

TEST_F(ImageTest, HandlesOfOneFileAndKeyCostOnePicture) {
    // 512 by 512 pixels take half a megabyte decoded; 200 copies would take
    // a hundred.
    std::vector<Rgba> pixels;
    for (int i = 0; i < 512 * 512; ++i) pixels.push_back({i % 251, i % 241, i % 239});
    const std::string path = write("shared.png", encodePng(pngOf(512, 512, pixels)));
    // Loaded before the first measure, so that the one picture and whatever the decoder keeps are
    // not counted with the handles.
    std::vector<int> handles{dxlib_image_load(path.c_str(), 1, 2, 3)};
    const long before = residentKilobytes();
    for (int i = 0; i < 200; ++i) handles.push_back(dxlib_image_load(path.c_str(), 1, 2, 3));
    // 8 MB for 200 handles is about 40 kilobytes each, far below the 512 a picture of their own
    // would take.
    EXPECT_LT(residentKilobytes() - before, 8 * 1024);
    // Sorting brings equal handles side by side, which is where adjacent_find looks for them.
    std::ranges::sort(handles);
    EXPECT_EQ(std::ranges::adjacent_find(handles), handles.end()) << "each load has a handle of its own";
    EXPECT_EQ(std::ranges::count(handles, -1), 0);
}

TEST_F(ImageTest, HandlesSharingPixelsStaySeparatePictures) {
    const std::string path = write("two.png", encodePng(pngOf(2, 1, {kRed, kWhite})));
    const int first = dxlib_image_load(path.c_str(), 255, 255, 255);
    // The same file with another key: the hidden pixel differs, so this handle must not get the
    // picture of the first.
    const int otherKey = dxlib_image_load(path.c_str(), 255, 0, 0);
    const int second = dxlib_image_load(path.c_str(), 255, 255, 255);
    const int third = dxlib_image_load(path.c_str(), 255, 255, 255);
    // The path and the key stay the same while the contents change. The next load has to see the
    // new file, and the handles loaded before must keep the old pixels.
    ASSERT_TRUE(tovra::test::writeFile(path, encodePng(pngOf(2, 1, {kBlue, kBlue}))));
    const int afterChange = dxlib_image_load(path.c_str(), 255, 255, 255);
    const std::vector<unsigned char> black = encodePng(pngOf(2, 1, {kBlack, kBlack}));
    // Restoring one of the sharing handles and freeing another must leave the third as it was,
    // which the draws below check.
    EXPECT_EQ(dxlib_restore_image_from_memory(second, black.data(), int(black.size()), 1, 2, 3), 0);
    EXPECT_EQ(dxlib_image_free(first), 0);

    const struct {
        const char* name;
        int handle;
        Rgba left, right;
    } pictures[] = {
        {"another key hides its own colour", otherKey, kBackground, kWhite},
        {"restored from memory alone", second, kBlack, kBlack},
        {"still the file's first pixels", third, kRed, kBackground},
        {"loaded after the file changed", afterChange, kBlue, kBlue},
    };
    for (const auto& picture : pictures) {
        SCOPED_TRACE(picture.name);
        clearTo(kBackground);
        ASSERT_EQ(dxlib_image_draw(0, 0, 2, 1, 0, 0, 2, 1, picture.handle), 0);
        const Bitmap screen = capture();
        EXPECT_EQ(toRgb565(screen.at(0, 0)), colourOf(picture.left));
        EXPECT_EQ(toRgb565(screen.at(1, 0)), colourOf(picture.right));
    }
    EXPECT_EQ(dxlib_image_draw(0, 0, 2, 1, 0, 0, 2, 1, first), -1);
}

// ---- Colour key and alpha -----------------------------------------------

TEST_F(ImageTest, ColourKeyHidesExactlyTheKeyColour) {
    // (254, 255, 255) reduces to the same screen value as white, but it is
    // not the key.
    const int handle = load(encodePng(pngOf(3, 1, {kWhite, {254, 255, 255}, kRed})), kWhite);
    ASSERT_NE(handle, -1);
    ASSERT_EQ(dxlib_image_draw(0, 0, 3, 1, 0, 0, 3, 1, handle), 0);
    const Bitmap screen = capture();
    EXPECT_EQ(toRgb565(screen.at(0, 0)), colourOf(kBackground));
    // 254 and 255 are both 31 in 5 bits. The key therefore has to be compared with the full 8-bit
    // colour, before the reduction for the screen; afterwards this pixel would be hidden too.
    EXPECT_EQ(toRgb565(screen.at(1, 0)), colourOf(kWhite));
    EXPECT_EQ(toRgb565(screen.at(2, 0)), colourOf(kRed));
}

TEST_F(ImageTest, EachPictureKeepsTheKeyOfItsLoad) {
    const std::vector<unsigned char> png = encodePng(pngOf(2, 1, {kWhite, kRed}));
    const int whiteKeyed = load(png, kWhite);
    const int redKeyed = load(png, kRed);
    // Each argument counts with its low 8 bits only.
    const int blackKeyed = load(png, {0x100, 0x200, 0x300});
    ASSERT_NE(whiteKeyed, -1);
    ASSERT_NE(redKeyed, -1);
    ASSERT_NE(blackKeyed, -1);
    // All three are drawn after the last load, so a single key shared by all pictures would show
    // in the first two rows.
    dxlib_image_draw(0, 0, 2, 1, 0, 0, 2, 1, whiteKeyed);
    dxlib_image_draw(0, 1, 2, 2, 0, 0, 2, 1, redKeyed);
    dxlib_image_draw(0, 2, 2, 3, 0, 0, 2, 1, blackKeyed);
    const Bitmap screen = capture();
    EXPECT_EQ(toRgb565(screen.at(0, 0)), colourOf(kBackground));
    EXPECT_EQ(toRgb565(screen.at(1, 0)), colourOf(kRed));
    EXPECT_EQ(toRgb565(screen.at(0, 1)), colourOf(kWhite));
    EXPECT_EQ(toRgb565(screen.at(1, 1)), colourOf(kBackground));
    // The third key reduces to (0, 0, 0), which this picture does not contain, so both of its
    // pixels show.
    EXPECT_EQ(toRgb565(screen.at(0, 2)), colourOf(kWhite));
    EXPECT_EQ(toRgb565(screen.at(1, 2)), colourOf(kRed));
}

TEST_F(ImageTest, AlphaChannelDrawsWithItsAlphaAndNotTheKey) {
    const int handle =
        load(encodePng(pngOf(4, 1, {{255, 255, 255, 255}, {255, 0, 0, 0}, {0, 0, 255, 128}, {255, 0, 0, 64}}, true)),
             kWhite);
    ASSERT_NE(handle, -1);
    ASSERT_EQ(dxlib_image_draw(0, 0, 4, 1, 0, 0, 4, 1, handle), 0);
    const Bitmap screen = capture();
    // This pixel has the colour of the key and full alpha: in a picture with an alpha channel the
    // key hides nothing.
    EXPECT_EQ(toRgb565(screen.at(0, 0)), colourOf(kWhite));
    EXPECT_EQ(toRgb565(screen.at(1, 0)), colourOf(kBackground));
    expectBlended(screen.at(2, 0), kBlue, 128);
    expectBlended(screen.at(3, 0), kRed, 64);
}

TEST_F(ImageTest, BlendAlphaSetsTheOpacity) {
    // An opaque, a keyed and a translucent picture, so that the opacity is tried with each sort of
    // transparency.
    const int opaque = load(encodePng(pngOf(1, 1, {kRed})));
    const int keyed = load(encodePng(pngOf(2, 1, {kRed, kWhite})), kWhite);
    const int translucent = load(encodePng(pngOf(1, 1, {{255, 0, 0, 128}}, true)));
    struct Case {
        int alpha;
        int pictureAlpha;  // of the translucent pixel, times the blend alpha
    };
    // The pixel's own alpha of 128 is scaled by the blend alpha: 128 × 128 / 255 is 64 and 64 ×
    // 128 / 255 is 32.
    for (const Case& c : {Case{255, 128}, Case{128, 64}, Case{64, 32}, Case{0, 0}}) {
        SCOPED_TRACE("alpha " + std::to_string(c.alpha));
        clearTo(kBlack);
        dxlib_blend_mode_alpha(c.alpha);
        ASSERT_EQ(dxlib_image_draw(0, 0, 1, 1, 0, 0, 1, 1, opaque), 0);
        ASSERT_EQ(dxlib_image_draw(0, 1, 2, 2, 0, 0, 2, 1, keyed), 0);
        ASSERT_EQ(dxlib_image_draw(0, 2, 1, 3, 0, 0, 1, 1, translucent), 0);
        // The same stretched: its own path through the compositor.
        ASSERT_EQ(dxlib_image_draw(4, 0, 8, 4, 0, 0, 1, 1, opaque), 0);
        const Bitmap screen = capture();
        expectBlended(screen.at(0, 0), kRed, c.alpha, kBlack);
        expectBlended(screen.at(0, 1), kRed, c.alpha, kBlack);
        // The keyed pixel stays hidden at any opacity.
        EXPECT_EQ(toRgb565(screen.at(1, 1)), colourOf(kBlack));
        expectBlended(screen.at(0, 2), kRed, c.pictureAlpha, kBlack);
        expectBlended(screen.at(6, 2), kRed, c.alpha, kBlack);
    }
    // Back to normal, the last opacity, which was 0, must not linger: the same draw is now fully
    // red.
    dxlib_blend_mode_normal();
    ASSERT_EQ(dxlib_image_draw(0, 0, 1, 1, 0, 0, 1, 1, opaque), 0);
    EXPECT_EQ(toRgb565(capture().at(0, 0)), colourOf(kRed));
}

// ---- Geometry -------------------------------------------------------------

TEST_F(ImageTest, StretchesToDoubleSize) {
    const int handle = load(encodePng(pngOf(4, 4, gridPixels())));
    ASSERT_NE(handle, -1);
    ASSERT_EQ(dxlib_image_draw(2, 2, 10, 10, 0, 0, 4, 4, handle), 0);
    expectScreen(capture(), [](int x, int y) {
        // Columns 2 to 9 show the four source columns twice each: screen column 5 gives (5 - 2) /
        // 2 = 1.
        const bool inside = x >= 2 && x < 10 && y >= 2 && y < 10;
        return inside ? colourOf(gridColour((x - 2) / 2, (y - 2) / 2)) : colourOf(kBackground);
    });
}

TEST_F(ImageTest, StretchesEachAxisOnItsOwn) {
    // Twice as wide, as tall as the source.
    const int handle = load(encodePng(pngOf(4, 4, gridPixels())));
    ASSERT_EQ(dxlib_image_draw(0, 0, 8, 4, 0, 0, 4, 4, handle), 0);
    expectScreen(capture(),
                 [](int x, int y) { return x < 8 && y < 4 ? colourOf(gridColour(x / 2, y)) : colourOf(kBackground); });
}

TEST_F(ImageTest, ShrinksBySamplingThePixelUnderEachCentre) {
    const int handle = load(encodePng(pngOf(4, 4, gridPixels())));
    // Each screen pixel covers two by two source pixels. The centre of column 0 is at 0.5 × 2 = 1
    // in the source and that of column 1 at 1.5 × 2 = 3, so columns 1 and 3 are taken and 0 and 2
    // are passed over.
    ASSERT_EQ(dxlib_image_draw(0, 0, 2, 2, 0, 0, 4, 4, handle), 0);
    expectScreen(capture(), [](int x, int y) {
        return x < 2 && y < 2 ? colourOf(gridColour(2 * x + 1, 2 * y + 1)) : colourOf(kBackground);
    });
}

TEST_F(ImageTest, ReversedCornersMirror) {
    const int handle = load(encodePng(pngOf(4, 4, gridPixels())));
    struct Case {
        const char* name;
        int x1, y1, x2, y2;
        std::function<Rgba(int, int)> expected;  // for a screen pixel inside (0, 0)-(8, 8)
    };
    // A first corner right of or below the second turns that axis round but covers the same
    // pixels: from 4 to 0 is columns 0 to 3, and column 0 shows source column 3. Doubled, column 7
    // gives 3 - 7 / 2 = 0.
    const Case cases[] = {
        {"left to right", 4, 0, 0, 4, [](int x, int y) { return gridColour(3 - x, y); }},
        {"upside down", 0, 4, 4, 0, [](int x, int y) { return gridColour(x, 3 - y); }},
        {"both", 4, 4, 0, 0, [](int x, int y) { return gridColour(3 - x, 3 - y); }},
        {"left to right, doubled", 8, 0, 0, 8, [](int x, int y) { return gridColour(3 - x / 2, y / 2); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearTo(kBackground);
        ASSERT_EQ(dxlib_image_draw(c.x1, c.y1, c.x2, c.y2, 0, 0, 4, 4, handle), 0);
        // The larger corner ends the area, whichever of the two it is.
        const int right = std::max(c.x1, c.x2), bottom = std::max(c.y1, c.y2);
        expectScreen(capture(), [&](int x, int y) {
            return x < right && y < bottom ? colourOf(c.expected(x, y)) : colourOf(kBackground);
        });
    }
}

// The second corner is left out: corners of one column or row apart draw
// that column or row, equal ones nothing, in either order.
TEST_F(ImageTest, EqualCornersDrawNothing) {
    const int handle = load(encodePng(pngOf(4, 4, gridPixels())));
    struct Case {
        const char* name;
        int x1, y1, x2, y2;
    };
    const Case cases[] = {{"no width", 3, 0, 3, 4}, {"no height", 0, 2, 4, 2}, {"neither", 5, 5, 5, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearTo(kBackground);
        // Nothing to draw counts as success, unlike an empty source rectangle, which gives -1.
        ASSERT_EQ(dxlib_image_draw(c.x1, c.y1, c.x2, c.y2, 0, 0, 4, 4, handle), 0);
        expectScreen(capture(), [](int, int) { return colourOf(kBackground); });
    }
    clearTo(kBackground);
    // From 3 to 2 is column 2 alone: the smaller corner belongs to the area and the larger does
    // not, also when they are given in reverse.
    ASSERT_EQ(dxlib_image_draw(3, 0, 2, 1, 0, 0, 1, 1, handle), 0);  // one pixel, mirrored
    expectScreen(capture(),
                 [](int x, int y) { return x == 2 && y == 0 ? colourOf(gridColour(0, 0)) : colourOf(kBackground); });
}

TEST_F(ImageTest, DrawsThePartOfTheSourceRectangleThatLiesOnThePicture) {
    const int handle = load(encodePng(pngOf(4, 4, gridPixels())));
    struct Case {
        const char* name;
        int x2, y2, srcX, srcY, srcWidth, srcHeight;
        std::function<std::optional<Rgba>(int, int)> expected;  // nothing: not drawn
    };
    // The scale follows from the whole source rectangle, not from the part on the picture. With
    // srcX -2 and a width of 4, source column 0 lands in the middle: at screen column 2, or at 4
    // when doubled. The part left of it is not drawn and not stretched over.
    const Case cases[] = {
        {"inner rectangle", 2, 2, 1, 1, 2, 2, [](int x, int y) { return gridColour(x + 1, y + 1); }},
        {"left of the picture", 4, 4, -2, 0, 4, 4,
         [](int x, int y) { return x < 2 ? std::nullopt : std::optional(gridColour(x - 2, y)); }},
        {"right of and below the picture", 4, 4, 2, 2, 4, 4,
         [](int x, int y) { return x >= 2 || y >= 2 ? std::nullopt : std::optional(gridColour(x + 2, y + 2)); }},
        {"left of the picture, doubled", 8, 8, -2, 0, 4, 4,
         [](int x, int y) { return x < 4 ? std::nullopt : std::optional(gridColour((x - 4) / 2, y / 2)); }},
        {"wholly outside", 4, 4, 10, 10, 4, 4, [](int, int) { return std::optional<Rgba>(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearTo(kBackground);
        ASSERT_EQ(dxlib_image_draw(0, 0, c.x2, c.y2, c.srcX, c.srcY, c.srcWidth, c.srcHeight, handle), 0);
        expectScreen(capture(), [&](int x, int y) {
            // Nothing is expected outside the destination either, so both cases come out as
            // background.
            const std::optional<Rgba> colour = x < c.x2 && y < c.y2 ? c.expected(x, y) : std::nullopt;
            return colourOf(colour.value_or(kBackground));
        });
    }
}

TEST_F(ImageTest, ExtremeCoordinatesDrawWithoutFault) {
    const int handle = load(encodePng(pngOf(4, 4, gridPixels())));
    struct Case {
        int x1, y1, x2, y2, srcX, srcY, srcWidth, srcHeight;
    };
    // INT_MAX - INT_MIN and INT_MAX - 1 + INT_MAX do not fit an int, so widths and edges need
    // wider arithmetic or clipping first. The calls have to return 0 and the test to end; what
    // they draw is not looked at.
    const Case cases[] = {
        {INT_MIN, INT_MIN, INT_MAX, INT_MAX, 0, 0, 4, 4},
        {INT_MAX, INT_MAX, INT_MIN, INT_MIN, 0, 0, 4, 4},
        {0, 0, 32, 24, INT_MAX - 1, INT_MAX - 1, INT_MAX, INT_MAX},
        {0, 0, 32, 24, INT_MIN, INT_MIN, INT_MAX, INT_MAX},
        {-5, -5, 3, 3, 0, 0, INT_MAX, 1},
        {INT_MAX - 2, 0, INT_MAX, 4, 0, 0, 4, 4},
        {10, 10, 10, 20, 0, 0, 4, 4},  // no width: nothing to draw
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dxlib_image_draw(c.x1, c.y1, c.x2, c.y2, c.srcX, c.srcY, c.srcWidth, c.srcHeight, handle), 0);
    }
}

TEST_F(ImageTest, DrawingStaysInsideTheDrawingArea) {
    const int handle = load(encodePng(pngOf(1, 1, {kRed})));
    // Columns 4 to 11 and rows 4 to 9; the second corner is left out here as well.
    ASSERT_EQ(dxlib_window_view(4, 4, 12, 10), 0);
    // Stretched over the whole screen, and unscaled across the area's edge.
    ASSERT_EQ(dxlib_image_draw(0, 0, kScreenWidth, kScreenHeight, 0, 0, 1, 1, handle), 0);
    const auto inArea = [](int x, int y) { return x >= 4 && x < 12 && y >= 4 && y < 10; };
    expectScreen(capture(), [&](int x, int y) { return inArea(x, y) ? colourOf(kRed) : colourOf(kBackground); });

    clearTo(kBackground);
    const int grid = load(encodePng(pngOf(4, 4, gridPixels())));
    // Covers columns and rows 2 to 5, of which 4 and 5 are inside: source pixels 2 and 3 of each
    // axis show, not the picture's first ones.
    ASSERT_EQ(dxlib_image_draw(2, 2, 6, 6, 0, 0, 4, 4, grid), 0);
    // Columns 10 to 13 mirrored, cut at 12: column 10 shows source column 3 and column 11 source
    // column 2. A clip that shifted the mirrored source would show others.
    ASSERT_EQ(dxlib_image_draw(14, 8, 10, 12, 0, 0, 4, 4, grid), 0);  // mirrored
    expectScreen(capture(), [&](int x, int y) {
        if (!inArea(x, y)) return colourOf(kBackground);
        if (x < 6 && y < 6) return colourOf(gridColour(x - 2, y - 2));
        if (x >= 10 && y >= 8) return colourOf(gridColour(13 - x, y - 8));
        return colourOf(kBackground);
    });
}

TEST_F(ImageTest, PicturesPartlyOffTheScreenDrawTheirVisiblePart) {
    const int handle = load(encodePng(pngOf(4, 4, gridPixels())));
    // Two columns and one row are cut off, so the screen's corner shows source pixel (2, 1). The
    // second draw leaves two by two pixels in the opposite corner.
    ASSERT_EQ(dxlib_image_draw(-2, -1, 2, 3, 0, 0, 4, 4, handle), 0);
    ASSERT_EQ(
        dxlib_image_draw(kScreenWidth - 2, kScreenHeight - 2, kScreenWidth + 2, kScreenHeight + 2, 0, 0, 4, 4, handle),
        0);
    expectScreen(capture(), [](int x, int y) {
        if (x < 2 && y < 3) return colourOf(gridColour(x + 2, y + 1));
        if (x >= kScreenWidth - 2 && y >= kScreenHeight - 2)
            return colourOf(gridColour(x - kScreenWidth + 2, y - kScreenHeight + 2));
        return colourOf(kBackground);
    });
}

TEST_F(ImageTest, OpaquePicturesAsWideAsTheScreenCopyTheirVisibleRows) {
    // Whole rows of the picture and of the screen: copied as one block.
    std::vector<Rgba> pixels;
    for (int y = 0; y < kScreenHeight + 6; ++y) {
        // Steps of 8 are one step of the 5-bit channels, so neighbouring columns differ on the
        // screen; the values end at 248 and 232.
        for (int x = 0; x < kScreenWidth; ++x) pixels.push_back({8 * x, 8 * y, 100});
    }
    const int handle = load(encodePng(pngOf(kScreenWidth, kScreenHeight + 6, pixels)));
    // The 30 rows run from -3 to 26. Screen row 0 has to start at picture row 3, and the three
    // rows below the screen are dropped.
    ASSERT_EQ(dxlib_image_draw(0, -3, kScreenWidth, kScreenHeight + 3, 0, 0, kScreenWidth, kScreenHeight + 6, handle),
              0);
    expectScreen(capture(), [&](int x, int y) { return colourOf(pixels[(y + 3) * kScreenWidth + x]); });
    // Moved down and clipped at the bottom.
    clearTo(kBackground);
    // From row 5 the screen has room for 19 of the 30 rows, and the five above must keep the
    // background.
    ASSERT_EQ(dxlib_image_draw(0, 5, kScreenWidth, kScreenHeight + 11, 0, 0, kScreenWidth, kScreenHeight + 6, handle),
              0);
    expectScreen(capture(), [&](int x, int y) {
        return y < 5 ? colourOf(kBackground) : colourOf(pixels[(y - 5) * kScreenWidth + x]);
    });
}

TEST_F(ImageTest, OpaquePicturesOfOddWidthCopyOntoScreensOfEitherWidth) {
    // Rows of an odd number of pixels fill no whole 32-bit words, which the
    // copy of opaque pictures has to allow for on either side.
    std::vector<Rgba> pixels;
    for (int i = 0; i < 15; ++i) pixels.push_back({16 * i, 255 - 16 * i, 8 * i});
    const std::vector<unsigned char> png = encodePng(pngOf(5, 3, pixels));
    for (int screenWidth : {kScreenWidth, kScreenWidth - 1}) {
        SCOPED_TRACE(screenWidth);
        // The screen gets its width from init, so the platform goes down before it is started with
        // another one.
        dxlib_window_exit();
        ASSERT_NO_FATAL_FAILURE(start(screenWidth));
        // Loaded in each round, as handles from before a shut-down are no longer valid.
        const int handle = load(png);
        // Across the right edge: four of the five columns show.
        const int left = screenWidth - 4;
        ASSERT_EQ(dxlib_image_draw(left, 1, left + 5, 4, 0, 0, 5, 3, handle), 0);
        expectScreen(capture(), [&](int x, int y) {
            return x >= left && y >= 1 && y < 4 ? colourOf(pixels[(y - 1) * 5 + x - left]) : colourOf(kBackground);
        });
    }
}

// ---- Arguments and handles ------------------------------------------------

TEST_F(ImageTest, EmptySourceGivesMinusOneAndDrawsNothing) {
    const int handle = load(encodePng(pngOf(4, 4, gridPixels())));
    // One side empty, both empty, and each side negative.
    const std::pair<int, int> sizes[] = {{0, 4}, {4, 0}, {0, 0}, {-1, 4}, {4, -1}};
    for (const auto& [width, height] : sizes) {
        EXPECT_EQ(dxlib_image_draw(0, 0, 8, 8, 0, 0, width, height, handle), -1);
    }
    expectScreen(capture(), [](int, int) { return colourOf(kBackground); });
}

TEST_F(ImageTest, InvalidHandlesGiveMinusOne) {
    const int released = load(encodePng(pngOf(1, 1, {kRed})));
    ASSERT_EQ(dxlib_image_free(released), 0);
    EXPECT_EQ(dxlib_image_free(released), -1);
    // A valid handle, but of a font: the image exports have to tell the kinds apart and refuse it.
    const int font = dxlib_font_load_default(16);
    ASSERT_NE(font, -1);
    for (int handle : {released, -1, 0, 12345, font, TOVRA_MEDIA_SCREEN_FRONT, TOVRA_MEDIA_SCREEN_BACK}) {
        SCOPED_TRACE(handle);
        // The screens are refused as a source to draw from, though they can be asked for their
        // size, which is why the check below leaves them out.
        EXPECT_EQ(dxlib_image_draw(0, 0, 4, 4, 0, 0, 1, 1, handle), -1);
        if (handle != TOVRA_MEDIA_SCREEN_FRONT && handle != TOVRA_MEDIA_SCREEN_BACK) {
            // A value no picture has, to show that a failed call leaves the caller's variable
            // alone.
            int width = -7;
            EXPECT_EQ(dxlib_image_get_size(handle, &width, nullptr), -1);
            EXPECT_EQ(width, -7);
        }
    }
    expectScreen(capture(), [](int, int) { return colourOf(kBackground); });
}

TEST_F(ImageTest, SizeOfPicturesAndOfTheScreen) {
    const int handle = load(encodePng(pngOf(5, 3, std::vector<Rgba>(15, kRed))));
    int width = 0, height = 0;
    EXPECT_EQ(dxlib_image_get_size(handle, &width, &height), 0);
    EXPECT_EQ(width, 5);
    EXPECT_EQ(height, 3);
    // Either result may be left out with a null pointer; the call still tells whether the handle
    // is valid.
    EXPECT_EQ(dxlib_image_get_size(handle, nullptr, nullptr), 0);
    for (int screen : {TOVRA_MEDIA_SCREEN_FRONT, TOVRA_MEDIA_SCREEN_BACK}) {
        // Reset for each screen, so that the sizes of the call before cannot pass for new ones.
        width = height = 0;
        EXPECT_EQ(dxlib_image_get_size(screen, &width, &height), 0);
        EXPECT_EQ(width, kScreenWidth);
        EXPECT_EQ(height, kScreenHeight);
    }
}

TEST_F(ImageTest, NothingLoadsOrDrawsWhileThePlatformIsDown) {
    const std::vector<unsigned char> png = encodePng(pngOf(1, 1, {kRed}));
    const std::string path = write("red.png", png);
    const int handle = dxlib_image_load(path.c_str(), 0, 0, 0);
    ASSERT_NE(handle, -1);
    dxlib_window_exit();
    EXPECT_EQ(dxlib_image_draw(0, 0, 1, 1, 0, 0, 1, 1, handle), -1);
    EXPECT_EQ(dxlib_image_load(path.c_str(), 0, 0, 0), -1);
    EXPECT_EQ(dxlib_image_load_from_memory(png.data(), int(png.size()), 0, 0, 0), -1);
    // With the platform down there is no screen either, so asking for its size fails.
    EXPECT_EQ(dxlib_image_get_size(TOVRA_MEDIA_SCREEN_BACK, nullptr, nullptr), -1);
    // Handles from before the shut-down stay invalid after the next start.
    start();
    EXPECT_EQ(dxlib_image_draw(0, 0, 1, 1, 0, 0, 1, 1, handle), -1);
}

// ---- Rebuild ----------------------------------------------------------------

TEST_F(ImageTest, DefaultRebuildReloadsFileImagesIntoTheirHandles) {
    const std::string path = write("changing.png", encodePng(pngOf(2, 2, std::vector<Rgba>(4, kRed))));
    const int fromFile = dxlib_image_load(path.c_str(), 255, 255, 255);
    const std::vector<unsigned char> green = encodePng(pngOf(1, 1, {{0, 255, 0}}));
    // Has no file behind it, so the rebuild has to leave it as it is.
    const int fromMemory = dxlib_image_load_from_memory(green.data(), int(green.size()), 0, 0, 0);
    ASSERT_NE(fromFile, -1);
    ASSERT_NE(fromMemory, -1);

    // A new picture of another size, one pixel in the key of the first load;
    // the key now in force is blue, which must not apply to it.
    ASSERT_TRUE(tovra::test::writeFile(path, encodePng(pngOf(3, 1, {kBlue, kWhite, kBlue}))));
    // Loaded for its key alone: blue is now the latest, and a rebuild that took the latest key
    // would hide the two blue pixels.
    ASSERT_NE(load(encodePng(pngOf(1, 1, {kRed})), kBlue), -1);
    EXPECT_EQ(dxlib_restore_image_from_file_all(), 0);

    int width = 0, height = 0;
    // The handle stays the same number but now stands for the new picture with its new size.
    EXPECT_EQ(dxlib_image_get_size(fromFile, &width, &height), 0);
    EXPECT_EQ(width, 3);
    EXPECT_EQ(height, 1);
    ASSERT_EQ(dxlib_image_draw(0, 0, 3, 1, 0, 0, 3, 1, fromFile), 0);
    ASSERT_EQ(dxlib_image_draw(0, 1, 1, 2, 0, 0, 1, 1, fromMemory), 0);
    const Bitmap screen = capture();
    EXPECT_EQ(toRgb565(screen.at(0, 0)), colourOf(kBlue));
    // White was the key of the first load and still hides its pixel after the rebuild.
    EXPECT_EQ(toRgb565(screen.at(1, 0)), colourOf(kBackground));
    EXPECT_EQ(toRgb565(screen.at(2, 0)), colourOf(kBlue));
    EXPECT_EQ(toRgb565(screen.at(0, 1)), dxlib_color(0, 255, 0));
}

TEST_F(ImageTest, RebuildKeepsAPictureWhoseFileIsGoneOrBroken) {
    const std::string gone = write("gone.png", encodePng(pngOf(1, 1, {kRed})));
    const std::string broken = write("broken.png", encodePng(pngOf(1, 1, {kBlue})));
    const int first = dxlib_image_load(gone.c_str(), 0, 0, 0);
    const int second = dxlib_image_load(broken.c_str(), 0, 0, 0);
    std::filesystem::remove(gone);
    ASSERT_TRUE(tovra::test::writeFile(broken, {'x'}));
    // Returns 0 even though neither file could be read: the old pixels stay, and both handles go
    // on drawing them.
    EXPECT_EQ(dxlib_restore_image_from_file_all(), 0);
    ASSERT_EQ(dxlib_image_draw(0, 0, 1, 1, 0, 0, 1, 1, first), 0);
    ASSERT_EQ(dxlib_image_draw(1, 0, 2, 1, 0, 0, 1, 1, second), 0);
    const Bitmap screen = capture();
    EXPECT_EQ(toRgb565(screen.at(0, 0)), colourOf(kRed));
    EXPECT_EQ(toRgb565(screen.at(1, 0)), colourOf(kBlue));
}

TEST_F(ImageTest, LostDisplayDeviceRebuildsFileImages) {
    // SetUp has started the platform already. It goes down here so that the script is in place
    // before the next start.
    dxlib_window_exit();
    useScript("2 device-lost\n");
    start();

    const std::string path = write("device.png", encodePng(pngOf(1, 1, {kRed})));
    const int handle = dxlib_image_load(path.c_str(), 0, 0, 0);
    // Changed right after the load, so the colour drawn tells whether the picture has been
    // reloaded: red before the loss, blue after it.
    ASSERT_TRUE(tovra::test::writeFile(path, encodePng(pngOf(1, 1, {kBlue}))));
    EXPECT_EQ(dxlib_window_update(), 0);
    ASSERT_EQ(dxlib_image_draw(0, 0, 1, 1, 0, 0, 1, 1, handle), 0);
    EXPECT_EQ(toRgb565(capture().at(0, 0)), colourOf(kRed));  // frame 1: nothing lost yet
    // The second update is the one the script names. The rebuild has to happen by itself, with no
    // call to the restore export.
    EXPECT_EQ(dxlib_window_update(), 0);
    ASSERT_EQ(dxlib_image_draw(0, 0, 1, 1, 0, 0, 1, 1, handle), 0);
    EXPECT_EQ(toRgb565(capture().at(0, 0)), colourOf(kBlue));
}

TEST_F(ImageTest, RestoreFromMemoryReplacesThePictureOfAHandle) {
    const std::string path = write("restored.png", encodePng(pngOf(1, 1, {kRed})));
    const int handle = dxlib_image_load(path.c_str(), 0, 0, 0);
    const std::vector<unsigned char> replacement = encodePng(pngOf(2, 1, {kBlue, kWhite}));
    // The new picture is twice as wide and comes with its own key, white, in place of the black of
    // the load.
    EXPECT_EQ(dxlib_restore_image_from_memory(handle, replacement.data(), int(replacement.size()), 255, 255, 255), 0);
    ASSERT_EQ(dxlib_image_draw(0, 0, 2, 1, 0, 0, 2, 1, handle), 0);
    Bitmap screen = capture();
    EXPECT_EQ(toRgb565(screen.at(0, 0)), colourOf(kBlue));
    EXPECT_EQ(toRgb565(screen.at(1, 0)), colourOf(kBackground));  // the restore's key

    // Bad data, a bad handle: -1, and the picture stays as it is.
    const std::vector<unsigned char> junk = {'n', 'o', 'p', 'e'};
    // The four junk bytes are refused before the old picture is touched; the draw at the end still
    // finds it.
    EXPECT_EQ(dxlib_restore_image_from_memory(handle, junk.data(), int(junk.size()), 0, 0, 0), -1);
    EXPECT_STREQ(tovra_media_last_error(),
                 "picture from memory (4 bytes) not restored: not a picture (neither PNG nor JPEG)");
    EXPECT_EQ(dxlib_restore_image_from_memory(handle, nullptr, 10, 0, 0, 0), -1);
    EXPECT_EQ(dxlib_restore_image_from_memory(-1, replacement.data(), int(replacement.size()), 0, 0, 0), -1);
    // Its pixels came from memory: the file no longer rebuilds it.
    EXPECT_EQ(dxlib_restore_image_from_file_all(), 0);
    clearTo(kBackground);
    // The file at the path still holds a red pixel. Blue on the left shows that the rebuild passed
    // this handle over.
    ASSERT_EQ(dxlib_image_draw(0, 0, 2, 1, 0, 0, 2, 1, handle), 0);
    screen = capture();
    EXPECT_EQ(toRgb565(screen.at(0, 0)), colourOf(kBlue));
    EXPECT_EQ(toRgb565(screen.at(1, 0)), colourOf(kBackground));
}

}  // namespace
