// The window, screen, blend, colour, time and random exports, run headless.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bmp_reader.h"
#include "picture_writer.h"
#include "scratch_dir.h"
#include "tovra_media.h"

namespace {

using tovra::test::readBmp;
using tovra::test::toRgb565;

// The screen's pixel at (x, y), through the BMP writer.
int screenPixel(const std::string& scratchFile, int x, int y) {
    if (dxlib_window_write_screen_image_bmp(x, y, x + 1, y + 1, scratchFile.c_str()) != 0) return -1;
    const auto bitmap = readBmp(scratchFile);
    return bitmap ? toRgb565(bitmap->at(0, 0)) : -1;
}

// A PNG file of one opaque colour.
std::vector<unsigned char> solidPng(int width, int height, int red, int green, int blue) {
    using tovra::test::Rgba;
    return tovra::test::encodePng(tovra::test::pngOf(
        width, height, std::vector<Rgba>(static_cast<std::size_t>(width) * height, Rgba{red, green, blue})));
}

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        unsetenv("TOVRA_MEDIA_SCRIPT");
        unsetenv("TOVRA_MEDIA_SEED");
        ASSERT_FALSE(scratch_.path().empty());
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(scratch_.path());
    }
    void TearDown() override {
        dxlib_callback_device_lost(nullptr);
        dxlib_window_exit();
        std::filesystem::current_path(previous_);
        unsetenv("TOVRA_MEDIA_SCRIPT");
        unsetenv("TOVRA_MEDIA_SEED");
    }

    static int init(int width = 800, int height = 600, int log = 0) {
        return dxlib_window_init(width, height, "test", -1, 1, 1, 0, log);
    }
    // Makes the next init read this script.
    std::string useScript(const std::string& text) {
        const std::string path = scratch_.file("script.txt");
        std::ofstream(path) << text;
        setenv("TOVRA_MEDIA_SCRIPT", path.c_str(), 1);
        return path;
    }
    std::string file(const std::string& name) const { return scratch_.file(name); }
    // A 2 by 2 picture loaded green from a file that is then made blue on
    // disk: only a rebuild from the file shows blue.
    int pictureChangedOnDisk() {
        const std::string path = file("picture.png");
        EXPECT_TRUE(tovra::test::writeFile(path, solidPng(2, 2, 0, 255, 0)));
        const int handle = dxlib_image_load(path.c_str(), 255, 0, 255);
        EXPECT_GT(handle, 0);
        EXPECT_TRUE(tovra::test::writeFile(path, solidPng(2, 2, 0, 0, 255)));
        return handle;
    }
    // The picture drawn at the top-left corner, read back from the screen.
    int drawnPixel(int handle) {
        EXPECT_EQ(dxlib_image_draw(0, 0, 2, 2, 0, 0, 2, 2, handle), 0);
        return screenPixel(file("pixel.bmp"), 0, 0);
    }

private:
    tovra::test::ScratchDir scratch_;
    std::filesystem::path previous_;
};

// ---- Lifecycle -------------------------------------------------------------

TEST_F(WindowTest, InitFailsForASizeThatIsNotPositive) {
    const std::pair<int, int> sizes[] = {{0, 600}, {800, 0}, {-1, 600}, {800, -600}, {0, 0}};
    for (const auto& [width, height] : sizes) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        EXPECT_EQ(init(width, height), -1);
        // Nothing came up.
        EXPECT_EQ(dxlib_time_get_milli_second(), -1);
        EXPECT_EQ(dxlib_window_background_fill(), -1);
        EXPECT_EQ(dxlib_window_update(), -1);
    }
}

TEST_F(WindowTest, InitBringsThePlatformUpAndExitTakesItDown) {
    ASSERT_EQ(init(), 0);
    EXPECT_EQ(dxlib_window_update(), 0);
    EXPECT_EQ(dxlib_window_background_fill(), 0);
    EXPECT_EQ(dxlib_window_view(0, 0, 800, 600), 0);
    EXPECT_EQ(dxlib_window_render(), 0);
    EXPECT_EQ(dxlib_window_exit(), 0);

    EXPECT_EQ(dxlib_window_update(), -1);
    EXPECT_EQ(dxlib_window_render(), -1);
    EXPECT_EQ(dxlib_window_background_fill(), -1);
    EXPECT_EQ(dxlib_window_view(0, 0, 10, 10), -1);
    EXPECT_EQ(dxlib_window_write_screen_image_bmp(0, 0, 10, 10, file("after.bmp").c_str()), -1);
    EXPECT_EQ(dxlib_time_get_milli_second(), -1);
    EXPECT_EQ(dxlib_window_exit(), 0);
}

TEST_F(WindowTest, ExitWithoutInitReturnsZero) { EXPECT_EQ(dxlib_window_exit(), 0); }

TEST_F(WindowTest, InitTwiceKeepsTheRunningPlatform) {
    ASSERT_EQ(init(), 0);
    EXPECT_EQ(init(), 0);
    EXPECT_EQ(dxlib_window_update(), 0);
    EXPECT_EQ(dxlib_window_exit(), 0);
    EXPECT_EQ(dxlib_window_exit(), 0);
    // And it comes up again after a shut-down.
    ASSERT_EQ(init(), 0);
    EXPECT_EQ(dxlib_window_update(), 0);
}

TEST_F(WindowTest, FullScreenInitIgnoresTitleAndIcon) {
    EXPECT_EQ(dxlib_window_init(800, 600, nullptr, 12345, 0, 0, 0, 0), 0);
    EXPECT_EQ(dxlib_window_update(), 0);
}

TEST_F(WindowTest, VisibleAlwaysReportsZero) {
    EXPECT_EQ(dxlib_window_visible(0), 0);
    ASSERT_EQ(init(), 0);
    EXPECT_EQ(dxlib_window_visible(1), 0);
    EXPECT_EQ(dxlib_window_visible(0), 0);
}

TEST_F(WindowTest, HeadlessFramesAreNotPaced) {
    ASSERT_EQ(init(), 0);
    // Paced, the 600 renders after the first could not end before 600
    // sixtieths of a second had passed. The bound is what pacing takes at the
    // least, not a speed goal: unpaced, the frames take milliseconds.
    constexpr int kRenders = 601;
    const auto start = std::chrono::steady_clock::now();
    for (int frame = 0; frame < kRenders; ++frame) {
        ASSERT_EQ(dxlib_window_update(), 0);
        ASSERT_EQ(dxlib_window_render(), 0);
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
}

TEST_F(WindowTest, LogTxtIsWrittenOnlyWithTheLogFlag) {
    ASSERT_EQ(init(800, 600, 0), 0);
    dxlib_window_exit();
    EXPECT_FALSE(std::filesystem::exists("Log.txt"));

    ASSERT_EQ(init(800, 600, 1), 0);
    dxlib_window_exit();
    ASSERT_TRUE(std::filesystem::exists("Log.txt"));
    EXPECT_GT(std::filesystem::file_size("Log.txt"), 0u);
}

// ---- Screen: fill, captures, BMP writer ------------------------------------

TEST_F(WindowTest, CaptureSavesTheFrameOfThatRenderInRgb565) {
    const std::string capture = file("frame2.bmp");
    useScript("2 capture " + capture + "\n");
    ASSERT_EQ(init(), 0);

    dxlib_window_background_color(255, 0, 0);
    ASSERT_EQ(dxlib_window_update(), 0);
    ASSERT_EQ(dxlib_window_background_fill(), 0);
    ASSERT_EQ(dxlib_window_render(), 0);
    EXPECT_FALSE(std::filesystem::exists(capture));

    dxlib_window_background_color(10, 200, 60);
    ASSERT_EQ(dxlib_window_update(), 0);
    ASSERT_EQ(dxlib_window_background_fill(), 0);
    ASSERT_EQ(dxlib_window_render(), 0);
    // A later frame does not overwrite it.
    dxlib_window_background_color(0, 0, 255);
    dxlib_window_background_fill();
    dxlib_window_update();
    dxlib_window_render();

    const auto bitmap = readBmp(capture);
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->width, 800);
    EXPECT_EQ(bitmap->height, 600);
    const int expected = dxlib_color(10, 200, 60);
    std::size_t wrong = 0;
    for (const std::uint32_t pixel : bitmap->pixels) wrong += toRgb565(pixel) != expected;
    EXPECT_EQ(wrong, 0u);
}

TEST_F(WindowTest, FillUsesTheBackgroundColourCutToRgb565) {
    ASSERT_EQ(init(), 0);
    struct Case {
        int red, green, blue;
        std::uint32_t stored;  // as the 24-bit file holds it
    };
    const Case cases[] = {
        {255, 255, 255, 0xFFFFFF}, {0, 0, 0, 0x000000}, {255, 0, 0, 0xFF0000},
        {0, 255, 0, 0x00FF00},     {7, 3, 7, 0x000000}, {8, 4, 8, 0x080408},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.red) + "," + std::to_string(c.green) + "," + std::to_string(c.blue));
        dxlib_window_background_color(c.red, c.green, c.blue);
        ASSERT_EQ(dxlib_window_background_fill(), 0);
        ASSERT_EQ(dxlib_window_write_screen_image_bmp(0, 0, 4, 4, file("fill.bmp").c_str()), 0);
        const auto bitmap = readBmp(file("fill.bmp"));
        ASSERT_TRUE(bitmap);
        EXPECT_EQ(bitmap->at(3, 3), c.stored);
        EXPECT_EQ(toRgb565(bitmap->at(0, 0)), dxlib_color(c.red, c.green, c.blue));
    }
}

TEST_F(WindowTest, WriteScreenImageBmpChecksItsRectangle) {
    ASSERT_EQ(init(), 0);
    struct Case {
        int x1, y1, x2, y2;
        bool written;
    };
    const Case cases[] = {
        {0, 0, 800, 600, true},  {10, 20, 30, 25, true},  {799, 599, 800, 600, true}, {10, 10, 10, 20, false},
        {10, 10, 20, 10, false}, {20, 10, 10, 20, false}, {-1, 0, 10, 10, false},     {0, -1, 10, 10, false},
        {0, 0, 801, 600, false}, {0, 0, 800, 601, false}, {800, 0, 801, 600, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x1) + "," + std::to_string(c.y1) + " - " + std::to_string(c.x2) + "," +
                     std::to_string(c.y2));
        const std::string path = file("rect.bmp");
        std::filesystem::remove(path);
        EXPECT_EQ(dxlib_window_write_screen_image_bmp(c.x1, c.y1, c.x2, c.y2, path.c_str()), c.written ? 0 : -1);
        ASSERT_EQ(std::filesystem::exists(path), c.written);
        if (!c.written) continue;
        const auto bitmap = readBmp(path);
        ASSERT_TRUE(bitmap);
        EXPECT_EQ(bitmap->width, c.x2 - c.x1);
        EXPECT_EQ(bitmap->height, c.y2 - c.y1);
    }
}

TEST_F(WindowTest, WriteScreenImageBmpFailsWhenTheFileCannotBeWritten) {
    ASSERT_EQ(init(), 0);
    EXPECT_EQ(dxlib_window_write_screen_image_bmp(0, 0, 10, 10, file("no/such/folder/x.bmp").c_str()), -1);
    EXPECT_EQ(dxlib_window_write_screen_image_bmp(0, 0, 10, 10, nullptr), -1);
}

// ---- Blend and colour ------------------------------------------------------

TEST_F(WindowTest, ColorPacksRgb565) {
    struct Case {
        int red, green, blue, value;
    };
    const Case cases[] = {
        {0, 0, 0, 0x0000},   {255, 255, 255, 0xFFFF}, {255, 0, 0, 0xF800},
        {0, 255, 0, 0x07E0}, {0, 0, 255, 0x001F},     {8, 4, 8, 0x0821},
        {7, 3, 7, 0x0000},   {128, 128, 128, 0x8410}, {0x12, 0x34, 0x56, 0x11AA},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dxlib_color(c.red, c.green, c.blue), c.value) << c.red << "," << c.green << "," << c.blue;
    }
}

TEST_F(WindowTest, BlendModesAlwaysReportZero) {
    for (const int alpha : {-5, 0, 128, 255, 300}) EXPECT_EQ(dxlib_blend_mode_alpha(alpha), 0);
    EXPECT_EQ(dxlib_blend_mode_normal(), 0);
}

// A screen-sized draw of an opaque picture on a black screen, so that each
// pixel shows what the blend mode and the drawing area let through.
class DrawingTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        ASSERT_EQ(init(), 0);
        const std::vector<unsigned char> png = solidPng(4, 4, 200, 100, 40);
        picture = dxlib_image_load_from_memory(png.data(), static_cast<int>(png.size()), 255, 0, 255);
        ASSERT_GT(picture, 0);
        dxlib_window_background_color(0, 0, 0);
        dxlib_window_background_fill();
    }
    void drawEverywhere() { ASSERT_EQ(dxlib_image_draw(0, 0, 800, 600, 0, 0, 4, 4, picture), 0); }
    int pixel(int x, int y) { return screenPixel(file("pixel.bmp"), x, y); }

    int picture = -1;
};

TEST_F(DrawingTest, BlendAlphaIsClampedToZeroAndTwoHundredFiftyFive) {
    const int opaque = dxlib_color(200, 100, 40);
    dxlib_blend_mode_alpha(300);
    drawEverywhere();
    EXPECT_EQ(pixel(400, 300), opaque);

    dxlib_window_background_fill();
    dxlib_blend_mode_alpha(-5);
    drawEverywhere();
    EXPECT_EQ(pixel(400, 300), 0);

    dxlib_window_background_fill();
    dxlib_blend_mode_alpha(128);
    drawEverywhere();
    const int half = pixel(400, 300);
    EXPECT_NE(half, 0);
    EXPECT_NE(half, opaque);

    dxlib_window_background_fill();
    dxlib_blend_mode_normal();
    drawEverywhere();
    EXPECT_EQ(pixel(400, 300), opaque);
}

TEST_F(DrawingTest, ViewPutsItsCornersInOrderAndClampsThem) {
    const int drawn = dxlib_color(200, 100, 40);
    ASSERT_EQ(dxlib_window_view(30, 20, 10, 5), 0);  // corners swapped
    drawEverywhere();
    EXPECT_EQ(pixel(10, 5), drawn);
    EXPECT_EQ(pixel(29, 19), drawn);
    EXPECT_EQ(pixel(9, 5), 0);
    EXPECT_EQ(pixel(10, 4), 0);
    EXPECT_EQ(pixel(30, 19), 0);
    EXPECT_EQ(pixel(29, 20), 0);

    dxlib_window_background_fill();  // the whole screen, whatever the view
    EXPECT_EQ(pixel(20, 10), 0);
    ASSERT_EQ(dxlib_window_view(-100, 590, 5, 9000), 0);  // clamped to the screen
    drawEverywhere();
    EXPECT_EQ(pixel(0, 599), drawn);
    EXPECT_EQ(pixel(4, 590), drawn);
    EXPECT_EQ(pixel(5, 599), 0);
    EXPECT_EQ(pixel(0, 589), 0);

    ASSERT_EQ(dxlib_window_view(0, 0, 800, 600), 0);
    drawEverywhere();
    EXPECT_EQ(pixel(799, 0), drawn);
}

TEST_F(DrawingTest, ReleaseFreesAPictureThroughAnyFamilysExport) {
    EXPECT_EQ(dxlib_sound_free(picture), 0);
    EXPECT_EQ(dxlib_image_get_size(picture, nullptr, nullptr), -1);
    EXPECT_EQ(dxlib_image_draw(0, 0, 4, 4, 0, 0, 4, 4, picture), -1);
    EXPECT_EQ(dxlib_image_free(picture), -1);
    EXPECT_EQ(dxlib_sound_free(picture), -1);
}

TEST_F(DrawingTest, HandlesCarryTheirKindAndShareOneRelease) {
    const int font = dxlib_font_load_default(16);
    ASSERT_GT(font, 0);
    EXPECT_NE(font, picture);
    // Each family finds only its own kind ...
    EXPECT_EQ(dxlib_font_get_width("a", 1, picture), -1);
    EXPECT_EQ(dxlib_image_draw(0, 0, 4, 4, 0, 0, 4, 4, font), -1);
    EXPECT_GT(dxlib_font_get_width("a", 1, font), 0);
    // ... but every release frees any kind, once.
    EXPECT_EQ(dxlib_image_free(font), 0);
    EXPECT_EQ(dxlib_font_get_width("a", 1, font), -1);
    EXPECT_EQ(dxlib_font_free(font), -1);
    EXPECT_EQ(dxlib_sound_free(font), -1);
    EXPECT_EQ(dxlib_font_free(picture), 0);
    EXPECT_EQ(dxlib_image_free(picture), -1);
}

TEST_F(DrawingTest, ExitReleasesEveryHandle) {
    dxlib_window_exit();
    ASSERT_EQ(init(), 0);
    EXPECT_EQ(dxlib_image_free(picture), -1);
}

// What the device-lost callback saw of the picture when it ran.
struct RestoreProbe {
    int handle = -1;
    std::string scratchFile;
    int seen = -1;
};
RestoreProbe restoreProbe;

TEST_F(WindowTest, DeviceLostReloadsPicturesFromTheirFilesBeforeTheCallback) {
    useScript("2 device-lost\n");
    ASSERT_EQ(init(), 0);
    const int handle = pictureChangedOnDisk();
    restoreProbe = {handle, file("callback.bmp"), -1};
    dxlib_callback_device_lost([] {
        dxlib_image_draw(0, 0, 2, 2, 0, 0, 2, 2, restoreProbe.handle);
        restoreProbe.seen = screenPixel(restoreProbe.scratchFile, 0, 0);
    });
    ASSERT_EQ(dxlib_window_update(), 0);
    EXPECT_EQ(drawnPixel(handle), dxlib_color(0, 255, 0));
    ASSERT_EQ(dxlib_window_update(), 0);
    EXPECT_EQ(restoreProbe.seen, dxlib_color(0, 0, 255));
    EXPECT_EQ(drawnPixel(handle), dxlib_color(0, 0, 255));
}

// ---- Time ------------------------------------------------------------------

TEST_F(WindowTest, TimeExportsReportMinusOneUntilInit) {
    EXPECT_EQ(dxlib_time_get_milli_second(), -1);
    EXPECT_EQ(dxlib_time_get_nano_second(), -1);
    ASSERT_EQ(init(), 0);

    const auto before = std::chrono::steady_clock::now();
    const int milliStart = dxlib_time_get_milli_second();
    const std::int64_t microStart = dxlib_time_get_nano_second();
    EXPECT_GE(milliStart, 0);
    EXPECT_GE(microStart, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    const int milliSpent = dxlib_time_get_milli_second() - milliStart;
    const std::int64_t microSpent = dxlib_time_get_nano_second() - microStart;
    const std::int64_t passed =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - before).count();
    // The sleep lies between the reads and the reads between the two looks
    // at the system's clock, however long a busy machine stretches either.
    // The slack covers rounding and the slewing of one clock against the
    // other.
    const std::int64_t slack = 2000 + passed / 1000;
    EXPECT_GE(std::int64_t{milliSpent} * 1000, 250000 - slack);
    EXPECT_LE(std::int64_t{milliSpent} * 1000, passed + slack);
    // Microseconds, whatever the export's name says.
    EXPECT_GE(microSpent, 250000 - slack);
    EXPECT_LE(microSpent, passed + slack);

    dxlib_window_exit();
    EXPECT_EQ(dxlib_time_get_milli_second(), -1);
    EXPECT_EQ(dxlib_time_get_nano_second(), -1);
}

// ---- Random ----------------------------------------------------------------

// MT19937 with the seeding of its 1998 publication. The state is seeded
// here and the twisting and tempering left to the standard library's
// mt19937, which takes a state in its text form (libstdc++ also reads the
// position: 624 twists before the first draw).
std::mt19937 reference1998(std::uint32_t seed) {
    std::ostringstream state;
    for (int i = 0; i < 624; ++i) {
        std::uint32_t word = seed & 0xFFFF0000u;
        seed = 69069u * seed + 1u;
        word |= (seed & 0xFFFF0000u) >> 16;
        seed = 69069u * seed + 1u;
        state << word << ' ';
    }
    state << 624;
    std::mt19937 generator;
    std::istringstream(state.str()) >> generator;
    return generator;
}

// Compares many values of the export with the reference; the maxima include
// INT_MAX, which shows 31 of the 32 bits of every raw value.
void expectSequence(std::mt19937 reference, int count) {
    const int maxima[] = {INT_MAX, 0, 1, 5, 99, 65535, 1000000007, -1, -2, INT_MIN, INT_MAX - 1};
    for (int i = 0; i < count; ++i) {
        const int maximum = maxima[i % std::size(maxima)];
        const std::int64_t raw = reference();
        const int expected = static_cast<int>((raw * (static_cast<std::int64_t>(maximum) + 1)) >> 32);
        ASSERT_EQ(dxlib_random_get_value(maximum), expected) << "value " << i << ", maximum " << maximum;
    }
}

TEST_F(WindowTest, RandomFollowsMt19937WithThe1998Seeding) {
    for (const int seed : {0, 1, 4357, -1, INT_MAX, 12345678}) {
        SCOPED_TRACE(seed);
        dxlib_random_init(seed);
        expectSequence(reference1998(static_cast<std::uint32_t>(seed)), 2000);
    }
}

TEST_F(WindowTest, RandomValueStaysWithinZeroAndTheMaximum) {
    dxlib_random_init(99);
    std::set<int> seen;
    for (int i = 0; i < 1000; ++i) {
        EXPECT_EQ(dxlib_random_get_value(0), 0);
        const int value = dxlib_random_get_value(5);
        ASSERT_GE(value, 0);
        ASSERT_LE(value, 5);
        seen.insert(value);
    }
    EXPECT_EQ(seen.size(), 6u);
}

TEST_F(WindowTest, NeverSeededGeneratorActsAsSeed4357) {
    // Needs a process in which nothing has touched the generator yet.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            std::mt19937 reference = reference1998(4357);
            for (int i = 0; i < 1000; ++i) {
                if (dxlib_random_get_value(INT_MAX) != static_cast<int>(reference() >> 1)) std::_Exit(1);
            }
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(WindowTest, InitReseedsFromTheTick) {
    dxlib_random_init(7);
    ASSERT_EQ(init(), 0);
    std::mt19937 seven = reference1998(7);
    int same = 0;
    for (int i = 0; i < 16; ++i) same += dxlib_random_get_value(INT_MAX) == static_cast<int>(seven() >> 1);
    EXPECT_LT(same, 16);
}

TEST_F(WindowTest, InitSeedsFromTheSeedVariable) {
    for (const char* seed : {"7", "-7", "4294967295"}) {
        SCOPED_TRACE(seed);
        setenv("TOVRA_MEDIA_SEED", seed, 1);
        ASSERT_EQ(init(), 0);
        expectSequence(reference1998(static_cast<std::uint32_t>(std::stoll(seed))), 100);
        dxlib_window_exit();
    }
}

TEST_F(WindowTest, InitFailsForASeedVariableThatIsNoNumber) {
    for (const char* seed : {"seven", "12x", "4294967296", "-2147483649"}) {
        SCOPED_TRACE(seed);
        setenv("TOVRA_MEDIA_SEED", seed, 1);
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(init(), -1);
        EXPECT_NE(::testing::internal::GetCapturedStderr().find("TOVRA_MEDIA_SEED"), std::string::npos);
    }
}

TEST_F(WindowTest, InitDefaultSeedsWithTheTickWhichIsMinusOneBeforeInit) {
    dxlib_random_init_default();
    expectSequence(reference1998(0xFFFFFFFFu), 100);
}

// ---- Script ----------------------------------------------------------------

TEST_F(WindowTest, ScriptFaultsMakeInitFailNamingFileAndLine) {
    const std::string faults[] = {
        "1 jump",
        "0 quit",
        "x quit",
        "-3 quit",
        "2",
        "1 key return",
        "1 key nokey down",
        "1 key 0x100 up",
        "1 key return sideways",
        "1 key 0x00 down",
        "1 capture",
        "1 capture a b",
        "1 quit now",
        "1 device-lost 2",
    };
    for (const std::string& fault : faults) {
        SCOPED_TRACE(fault);
        const std::string path = useScript("# the first line is a comment\n\n" + fault + "\n5 quit\n");
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(init(), -1);
        const std::string message = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(message.find(path + ":3:"), std::string::npos) << message;
        EXPECT_EQ(dxlib_window_update(), -1);
    }
}

TEST_F(WindowTest, UnreadableScriptMakesInitFailNamingTheFile) {
    const std::string path = file("missing-script.txt");
    setenv("TOVRA_MEDIA_SCRIPT", path.c_str(), 1);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(init(), -1);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find(path), std::string::npos);
}

TEST_F(WindowTest, ScriptAcceptsCommentsBlankLinesAndKeyNamesOrCodes) {
    useScript(
        "# start\n"
        "\n"
        "   \t\n"
        "1 key return down   # press\n"
        "2 key 0x1C up\n"
        "3 key left down\n"
        "9 capture late.bmp\n");
    ASSERT_EQ(init(), 0);
    for (int frame = 0; frame < 4; ++frame) EXPECT_EQ(dxlib_window_update(), 0);
}

TEST_F(WindowTest, KeyCommandsReachTheKeyboardStateInTheirFrame) {
    useScript("2 key return down\n2 key numpad_enter down\n4 key 0x1C up\n");
    ASSERT_EQ(init(), 0);
    char keys[256];
    const auto state = [&] {
        EXPECT_EQ(dxlib_keyboard_get_all(keys), 0);
        return std::pair<int, int>(keys[0x1C], keys[0x9C]);
    };
    ASSERT_EQ(dxlib_window_update(), 0);
    EXPECT_EQ(state(), std::make_pair(0, 0));
    ASSERT_EQ(dxlib_window_update(), 0);
    EXPECT_EQ(state(), std::make_pair(1, 1));
    ASSERT_EQ(dxlib_window_update(), 0);
    EXPECT_EQ(state(), std::make_pair(1, 1));
    ASSERT_EQ(dxlib_window_update(), 0);
    EXPECT_EQ(state(), std::make_pair(0, 1));
}

// Every key export's name is known to the script. A key is either pressed,
// reaching exactly its own byte, or refused because no key of the keyboard
// reports that code (JIS keys that share a key with another code).
TEST_F(WindowTest, EveryKeyExportIsKnownToTheScriptByName) {
    struct Key {
        const char* name;
        int code;
    };
#define TOVRA_TEST_KEY(name, NAME, value) {#name + 4, value},
    const Key keys[] = {TOVRA_MEDIA_KEY_CONSTANTS(TOVRA_TEST_KEY)};
#undef TOVRA_TEST_KEY
    const std::set<std::string> needed = {"return", "numpad_enter", "up", "down", "left", "right", "esc", "space"};
    for (const Key& key : keys) {
        SCOPED_TRACE(key.name);
        useScript("1 key " + std::string(key.name) + " down\n");
        ::testing::internal::CaptureStderr();
        const int result = init();
        const std::string message = ::testing::internal::GetCapturedStderr();
        if (result != 0) {
            EXPECT_EQ(needed.count(key.name), 0u);
            EXPECT_NE(message.find("no key of the keyboard has the code of '" + std::string(key.name) + "'"),
                      std::string::npos)
                << message;
            continue;
        }
        ASSERT_EQ(dxlib_window_update(), 0);
        char state[256] = {};
        ASSERT_EQ(dxlib_keyboard_get_all(state), 0);
        for (int code = 0; code < 256; ++code) EXPECT_EQ(state[code], code == key.code ? 1 : 0) << code;
        dxlib_window_exit();
    }
}

TEST_F(WindowTest, QuitEndsTheLoopFromItsFrameOn) {
    useScript("3 quit\n");
    ASSERT_EQ(init(), 0);
    EXPECT_EQ(dxlib_window_update(), 0);
    EXPECT_EQ(dxlib_window_update(), 0);
    EXPECT_EQ(dxlib_window_update(), -1);
    EXPECT_EQ(dxlib_window_update(), -1);
    EXPECT_EQ(dxlib_window_update(), -1);
}

int restores = 0;
void countRestore() { ++restores; }

TEST_F(WindowTest, DeviceLostRunsTheCallbackOnceInItsFrame) {
    restores = 0;
    useScript("2 device-lost\n");
    dxlib_callback_device_lost(countRestore);  // registered before init, as the game does
    ASSERT_EQ(init(), 0);
    EXPECT_EQ(dxlib_window_update(), 0);
    EXPECT_EQ(restores, 0);
    EXPECT_EQ(dxlib_window_update(), 0);
    EXPECT_EQ(restores, 1);
    EXPECT_EQ(dxlib_window_update(), 0);
    EXPECT_EQ(dxlib_window_update(), 0);
    EXPECT_EQ(restores, 1);
}

TEST_F(WindowTest, DeviceLostWithoutCallbackOnlyRebuilds) {
    restores = 0;
    dxlib_callback_device_lost(countRestore);
    EXPECT_EQ(dxlib_callback_device_lost(nullptr), 0);  // back to the rebuild alone
    useScript("1 device-lost\n");
    ASSERT_EQ(init(), 0);
    const int handle = pictureChangedOnDisk();
    ASSERT_EQ(dxlib_window_update(), 0);
    EXPECT_EQ(restores, 0);
    EXPECT_EQ(drawnPixel(handle), dxlib_color(0, 0, 255));
    EXPECT_EQ(dxlib_window_render(), 0);
}

// ---- Handles ---------------------------------------------------------------

TEST_F(WindowTest, ReleaseRejectsHandlesThatWereNeverIssued) {
    ASSERT_EQ(init(), 0);
    for (const int handle : {-1, 0, 1, 12345, 0x10000000, TOVRA_MEDIA_SCREEN_BACK, TOVRA_MEDIA_SCREEN_FRONT, INT_MIN}) {
        EXPECT_EQ(dxlib_sound_free(handle), -1) << handle;
    }
}

}  // namespace
