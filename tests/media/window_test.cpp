// The window, screen, blend and colour exports, run headless.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "bmp_reader.h"
#include "file_open_recorder.h"
#include "picture_writer.h"
#include "tovra_media.h"
#include "window_fixture.h"

namespace {

using tovra::test::readBmp;
using tovra::test::screenPixel;
using tovra::test::solidPng;
using tovra::test::toRgb565;
using tovra::test::WindowTest;

// ---- Lifecycle -------------------------------------------------------------

TEST_F(WindowTest, InitFailsForASizeThatIsNotPositive) {
    // Each pair has a width or a height that is zero or negative, and the last has both at zero,
    // so a check on one side alone would let some of them through.
    const std::pair<int, int> sizes[] = {{0, 600}, {800, 0}, {-1, 600}, {800, -600}, {0, 0}};
    for (const auto& [width, height] : sizes) {
        const std::string size = std::to_string(width) + "x" + std::to_string(height);
        SCOPED_TRACE(size);
        ::testing::internal::CaptureStderr();
        // Init has to run between the start and the end of the capture: GetCapturedStderr both
        // returns the text and ends the capture, and gtest allows one capture of stderr at a time.
        EXPECT_EQ(init(width, height), -1);
        // The user learns why, in one line.
        EXPECT_EQ(::testing::internal::GetCapturedStderr(),
                  "tovra_media: start failed: a screen of " + size + " pixels, which is not positive\n");
        // Nothing came up.
        EXPECT_EQ(dxlib_time_get_milli_second(), -1);
        // These are the answers the same calls give after an exit, so a failed init leaves no
        // half-started platform behind.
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

    // The calls that returned 0 above are made again after the exit and now have to fail. Only
    // exit differs: with nothing running it still returns 0.
    EXPECT_EQ(dxlib_window_update(), -1);
    EXPECT_EQ(dxlib_window_render(), -1);
    EXPECT_EQ(dxlib_window_background_fill(), -1);
    EXPECT_EQ(dxlib_window_view(0, 0, 10, 10), -1);
    EXPECT_EQ(dxlib_window_write_screen_image_bmp(0, 0, 10, 10, file("after.bmp").c_str()), -1);
    EXPECT_EQ(dxlib_time_get_milli_second(), -1);
    EXPECT_EQ(dxlib_window_exit(), 0);
}

TEST_F(WindowTest, ExitWithoutInitReturnsZero) { EXPECT_EQ(dxlib_window_exit(), 0); }

// A second init reports success and leaves updates working. Two exits in a row also return 0, so
// callers need not match each init with exactly one exit.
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

// The variables that choose the display and SDL's video driver, as a case
// sets them and the others unset; as they were again afterwards.
class DisplayVariables {
public:
    // Saves what is set before changing anything, then applies the case's values. A name that was
    // unset gets no entry in saved_, and that is how the destructor knows to unset it again.
    explicit DisplayVariables(const std::map<std::string, std::string>& chosen) {
        for (const char* name : kNames) {
            // The value is copied into a string because the pointer from getenv may no longer hold
            // after a later setenv or unsetenv of the same name.
            if (const char* value = getenv(name)) saved_[name] = value;
        }
        apply(chosen);
    }
    ~DisplayVariables() { apply(saved_); }

private:
    // Saving and applying both walk this list, so a name outside it is neither restored nor set,
    // even if a case's map holds it. TOVRA_MEDIA_LOG is not here, which is why the test sets and
    // unsets it by hand.
    static constexpr const char* kNames[] = {"TOVRA_MEDIA_HEADLESS", "SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY",
                                             "XDG_RUNTIME_DIR"};
    // Brings all the listed names to the state the map describes: present means set to that value,
    // absent means unset. The constructor and the destructor share it, so restoring follows the
    // same rule as choosing.
    static void apply(const std::map<std::string, std::string>& values) {
        for (const char* name : kNames) {
            const auto found = values.find(name);
            // The last argument of setenv makes it overwrite a value that is already there. With
            // 0, a DISPLAY inherited from the shell would win over the case's.
            found != values.end() ? setenv(name, found->second.c_str(), 1) : unsetenv(name);
        }
    }

    std::map<std::string, std::string> saved_;
};

// Without a display to open, init fails at once, and the log says which
// displays it tried and why each failed: SDL's drivers that show nothing
// run only headless or when SDL_VIDEODRIVER names them.
TEST_F(WindowTest, WithoutADisplayInitFailsAtOnceSayingWhy) {
    // An empty map leaves all the display variables unset. The text in logged is a part of the
    // message and is searched for, not compared whole, so other lines in the log do no harm.
    const struct {
        const char* what;
        std::map<std::string, std::string> variables;
        int result;
        std::string logged;
    } cases[] = {
        {"no display", {}, -1, "start failed: no display: x11: DISPLAY is not set; wayland: neither"},
        {"a display that does not answer", {{"DISPLAY", ":4999"}}, -1, "x11: no X server at \":4999\" (DISPLAY)"},
        {"no Wayland compositor",
         {{"XDG_RUNTIME_DIR", scratchFolder().string()}},
         -1,
         "wayland: no compositor at \"wayland-0\""},
        {"SDL_VIDEODRIVER=dummy", {{"SDL_VIDEODRIVER", "dummy"}}, 0, "windowed, video driver dummy"},
        {"SDL_VIDEODRIVER=offscreen", {{"SDL_VIDEODRIVER", "offscreen"}}, 0, "windowed, video driver offscreen"},
        {"headless", {{"TOVRA_MEDIA_HEADLESS", "1"}}, 0, "headless: frames are neither shown nor paced"},
    };
    const std::string logPath = file("display.log");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Lives to the end of this round of the loop, so init runs under the chosen variables and
        // the old ones are back before the next case saves them.
        const DisplayVariables chosen(c.variables);
        setenv("TOVRA_MEDIA_LOG", logPath.c_str(), 1);
        ::testing::internal::CaptureStderr();
        // The steady clock cannot be set back or forward, and both readings sit tightly around
        // init, so the time exit takes is not counted.
        const auto start = std::chrono::steady_clock::now();
        const int result = init();
        const auto took = std::chrono::steady_clock::now() - start;
        // Called after a failed init too, where it has nothing to shut down. It comes before the
        // capture ends, so what it might print on stderr also counts in the checks on told.
        dxlib_window_exit();
        const std::string told = ::testing::internal::GetCapturedStderr();
        unsetenv("TOVRA_MEDIA_LOG");
        EXPECT_EQ(result, c.result);
        // What the game did instead was to run unseen for ever.
        if (result != 0) {
            EXPECT_LT(took, std::chrono::seconds(1));
            // The user learns why without a log: one line on stderr.
            EXPECT_EQ(told.rfind("tovra_media: start failed: no display: ", 0), 0u) << told;
            EXPECT_NE(told.find(c.logged), std::string::npos) << told;
            // Counting line ends catches both a second line and a message that lacks its own line
            // end.
            EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), 1) << told;
        } else {
            EXPECT_EQ(told, "");
        }
        std::stringstream log;
        // Copies the whole file through its buffer. The unnamed ifstream lives until the end of
        // this statement, which is long enough. If the file is missing, log stays empty and the
        // search below fails.
        log << std::ifstream(logPath).rdbuf();
        EXPECT_NE(log.str().find(c.logged), std::string::npos) << log.str();
    }
}

TEST_F(WindowTest, FullScreenInitIgnoresTitleAndIcon) {
    // A null pointer and a made-up number go in where the title and icon belong, and init still
    // has to succeed.
    EXPECT_EQ(dxlib_window_init(800, 600, nullptr, 12345, 0, 0, 0, 0), 0);
    EXPECT_EQ(dxlib_window_update(), 0);
}

// Unlike update or fill, this call returns 0 even before init, so its result says nothing about
// whether the platform runs.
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
    // The bound and kRenders belong together: 600 waits of a sixtieth of a second make 10 seconds.
    // With 301 renders, pacing would take only 5 seconds and this check would pass with pacing on.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
}

// Headless there is no window to show frames in, nor keys to switch it, but
// the variables are read all the same, so that a misspelt one is found
// before it meets a window.
TEST_F(WindowTest, RendererAndFullScreenKeysVariablesTakeTheirValuesOnly) {
    // Values are matched exactly, upper and lower case included: "gpu" is accepted and "GPU" is
    // not. An empty value is accepted for both variables.
    const struct {
        const char* variable;
        const char* value;
        bool accepted;
    } cases[] = {
        {"TOVRA_MEDIA_RENDERER", "software", true},  {"TOVRA_MEDIA_RENDERER", "gpu", true},
        {"TOVRA_MEDIA_RENDERER", "", true},          {"TOVRA_MEDIA_RENDERER", "GPU", false},
        {"TOVRA_MEDIA_RENDERER", "opengl", false},   {"TOVRA_MEDIA_RENDERER", "1", false},
        {"TOVRA_MEDIA_FULLSCREEN_KEYS", "0", true},  {"TOVRA_MEDIA_FULLSCREEN_KEYS", "1", true},
        {"TOVRA_MEDIA_FULLSCREEN_KEYS", "", true},   {"TOVRA_MEDIA_FULLSCREEN_KEYS", "off", false},
        {"TOVRA_MEDIA_FULLSCREEN_KEYS", "2", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.variable) + "=" + c.value);
        setenv(c.variable, c.value, 1);
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(init(), c.accepted ? 0 : -1);
        const std::string error = ::testing::internal::GetCapturedStderr();
        // One comparison covers both outcomes: a refused value has to be reported with the
        // variable's name, and an accepted one must leave that name out of stderr.
        EXPECT_EQ(error.find(c.variable) != std::string::npos, !c.accepted) << error;
        dxlib_window_exit();
        // Needed before the next case, which may set the other variable: a refused renderer value
        // left in place would make init fail for the wrong reason.
        unsetenv(c.variable);
    }
}

TEST_F(WindowTest, LogTxtIsWrittenOnlyWithTheLogFlag) {
    // The run without the flag comes first, so that a Log.txt found after the second run can only
    // come from that run, not the other way round.
    ASSERT_EQ(init(800, 600, 0), 0);
    dxlib_window_exit();
    EXPECT_FALSE(std::filesystem::exists("Log.txt"));

    ASSERT_EQ(init(800, 600, 1), 0);
    dxlib_window_exit();
    ASSERT_TRUE(std::filesystem::exists("Log.txt"));
    EXPECT_GT(std::filesystem::file_size("Log.txt"), 0u);
}

TEST_F(WindowTest, LogVariableSendsTheLogThereWhateverInitAsks) {
    struct Destination {
        const char* name;
        const char* variable;  // TOVRA_MEDIA_LOG; "%file" the test's own file
        int logFlag;
    };
    // Each destination is tried with the flag cleared and set, since the variable has to win in
    // both cases: it logs where the flag asks for nothing, and it replaces Log.txt where the flag
    // asks for that.
    const Destination destinations[] = {
        {"file, log flag cleared", "%file", 0},
        {"file, log flag set", "%file", 1},
        {"standard error, log flag cleared", "stderr", 0},
        {"standard error, log flag set", "stderr", 1},
    };
    const std::string logFile = file("chosen.log");
    for (const Destination& destination : destinations) {
        SCOPED_TRACE(destination.name);
        // Both files go before each round; a log left by the previous destination would otherwise
        // satisfy or spoil the checks below.
        std::filesystem::remove(logFile);
        std::filesystem::remove("Log.txt");
        // The real path is known only at run time, so the table holds a mark that is swapped for
        // logFile here.
        const bool toFile = std::string(destination.variable) == "%file";
        setenv("TOVRA_MEDIA_LOG", toFile ? logFile.c_str() : destination.variable, 1);
        testing::internal::CaptureStderr();
        const int initialised = init(800, 600, destination.logFlag);
        // The text looked for below is "shut down", so the log can be judged only after the exit.
        dxlib_window_exit();
        const std::string errors = testing::internal::GetCapturedStderr();
        unsetenv("TOVRA_MEDIA_LOG");
        // Checked only now because ASSERT_EQ leaves the test at once: earlier, it would have left
        // the capture open and TOVRA_MEDIA_LOG set for the tests that follow.
        ASSERT_EQ(initialised, 0);

        EXPECT_FALSE(std::filesystem::exists("Log.txt"));
        std::ifstream written(logFile);
        std::stringstream fileText;
        fileText << written.rdbuf();
        // The two arms are a temporary and a named string, so the result is a new string either
        // way. Binding it to a const reference keeps it alive to the end of the block.
        const std::string& logged = toFile ? fileText.str() : errors;
        EXPECT_NE(logged.find("shut down"), std::string::npos) << logged;
        if (!toFile) {
            // Opening the ifstream above does not create a file, so one found here would have been
            // written by the library.
            EXPECT_FALSE(std::filesystem::exists(logFile));
            // Searching backwards from position 0 can match only at the very start, so this tests
            // the prefix of the text.
            EXPECT_EQ(errors.rfind("tovra_media ", 0), 0u) << "lines on the shared stream say whose they are";
        }
    }
}

// SDL writes its messages on stderr unless told otherwise; its event log,
// which writes a line for every event, stands for them all.
TEST_F(WindowTest, SdlsMessagesGoToTheLogAndNotToStderr) {
    const std::string logPath = file("sdl.log");
    setenv("TOVRA_MEDIA_LOG", logPath.c_str(), 1);
    setenv("SDL_EVENT_LOGGING", "1", 1);
    // The numbers count updates: the key goes down in the first and up in the second, which is why
    // two updates follow.
    useScript("1 key a down\n2 key a up\n");
    testing::internal::CaptureStderr();
    const int initialised = init();
    dxlib_window_update();
    dxlib_window_update();
    dxlib_window_exit();
    const std::string errors = testing::internal::GetCapturedStderr();
    unsetenv("SDL_EVENT_LOGGING");
    // Left until the capture has ended and SDL_EVENT_LOGGING is unset, so that a failure here
    // carries neither into other tests.
    ASSERT_EQ(initialised, 0);
    EXPECT_EQ(errors, "");
    std::stringstream log;
    log << std::ifstream(logPath).rdbuf();
    EXPECT_NE(log.str().find("SDL: SDL EVENT: SDL_KEYDOWN"), std::string::npos) << log.str();
}

// ---- Screen: fill, captures, BMP writer ------------------------------------

TEST_F(WindowTest, CaptureSavesTheFrameOfThatRenderInRgb565) {
    const std::string capture = file("frame2.bmp");
    // The number counts frames from 1, so the file is written by the second render and not by the
    // first, as the check after the red frame shows.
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
    // The third frame is blue, so a capture that ran again would leave blue in the file where the
    // checks below look for the second frame's colour.
    dxlib_window_background_fill();
    dxlib_window_update();
    dxlib_window_render();

    const auto bitmap = readBmp(capture);
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->width, 800);
    EXPECT_EQ(bitmap->height, 600);
    // The file holds 24-bit pixels, so both sides are compared as RGB565. Here red 10 gives 1,
    // green 200 gives 50 and blue 60 gives 7, which pack to 0x0E47.
    const int expected = dxlib_color(10, 200, 60);
    std::size_t wrong = 0;
    // A mismatch adds 1. Counting first gives a single failure with a number in it, where a check
    // on each pixel could print 480000 of them.
    for (const std::uint32_t pixel : bitmap->pixels) wrong += toRgb565(pixel) != expected;
    EXPECT_EQ(wrong, 0u);
}

// A render in which nothing was drawn still captures the frame as it stands.
TEST_F(WindowTest, CapturesOfRendersWithoutDrawsShowTheFrameAsItStands) {
    useScript("2 capture " + file("frame2.bmp") + "\n3 capture " + file("frame3.bmp") + "\n4 capture " +
              file("frame4.bmp") + "\n");
    ASSERT_EQ(init(), 0);
    // Row frame - 1 is what the frame should show, not what is drawn in it: rows 2 and 3 repeat
    // row 1 because nothing is drawn in those frames.
    const int colours[][3] = {{200, 16, 40}, {200, 16, 40}, {200, 16, 40}, {0, 80, 255}};
    for (int frame = 1; frame <= 4; ++frame) {
        ASSERT_EQ(dxlib_window_update(), 0);
        // Drawn in frames 1 and 4 only.
        if (frame == 1 || frame == 4) {
            const int* rgb = colours[frame - 1];
            dxlib_window_background_color(rgb[0], rgb[1], rgb[2]);
            ASSERT_EQ(dxlib_window_background_fill(), 0);
        }
        ASSERT_EQ(dxlib_window_render(), 0);
    }
    for (int frame = 2; frame <= 4; ++frame) {
        SCOPED_TRACE(frame);
        const auto bitmap = readBmp(file("frame" + std::to_string(frame) + ".bmp"));
        ASSERT_TRUE(bitmap);
        const int* rgb = colours[frame - 1];
        EXPECT_EQ(toRgb565(bitmap->at(400, 300)), dxlib_color(rgb[0], rgb[1], rgb[2]));
    }
}

TEST_F(WindowTest, FillUsesTheBackgroundColourCutToRgb565) {
    ASSERT_EQ(init(), 0);
    struct Case {
        int red, green, blue;
        std::uint32_t stored;  // as the 24-bit file holds it
    };
    // Red and blue keep 5 bits and green 6, so steps are 8, 4 and 8 wide: 7, 3, 7 falls to black
    // while 8, 4, 8 is the first step up. Full channels have to come back as 0xFF, not as 0xF8 or
    // 0xFC.
    const Case cases[] = {
        {255, 255, 255, 0xFFFFFF}, {0, 0, 0, 0x000000}, {255, 0, 0, 0xFF0000},
        {0, 255, 0, 0x00FF00},     {7, 3, 7, 0x000000}, {8, 4, 8, 0x080408},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.red) + "," + std::to_string(c.green) + "," + std::to_string(c.blue));
        dxlib_window_background_color(c.red, c.green, c.blue);
        ASSERT_EQ(dxlib_window_background_fill(), 0);
        // The right and bottom edges are not part of the rectangle, so this writes 4 by 4 pixels
        // and (3, 3) below is the last of them.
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
    // The far corner is exclusive: 800, 600 is allowed and 799, 599 - 800, 600 is one pixel, while
    // 801 or 601 is outside. Empty rectangles and swapped corners are refused, not put in order as
    // dxlib_window_view does.
    const Case cases[] = {
        {0, 0, 800, 600, true},  {10, 20, 30, 25, true},  {799, 599, 800, 600, true}, {10, 10, 10, 20, false},
        {10, 10, 20, 10, false}, {20, 10, 10, 20, false}, {-1, 0, 10, 10, false},     {0, -1, 10, 10, false},
        {0, 0, 801, 600, false}, {0, 0, 800, 601, false}, {800, 0, 801, 600, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x1) + "," + std::to_string(c.y1) + " - " + std::to_string(c.x2) + "," +
                     std::to_string(c.y2));
        const std::string path = file("rect.bmp");
        // Without this, the file of an earlier accepted case would still be there when a refused
        // case checks that nothing was written.
        std::filesystem::remove(path);
        EXPECT_EQ(dxlib_window_write_screen_image_bmp(c.x1, c.y1, c.x2, c.y2, path.c_str()), c.written ? 0 : -1);
        ASSERT_EQ(std::filesystem::exists(path), c.written);
        if (!c.written) continue;
        const auto bitmap = readBmp(path);
        ASSERT_TRUE(bitmap);
        // For 10, 20 - 30, 25 the picture is 20 wide and 5 high, with no 1 to add for the far
        // edge.
        EXPECT_EQ(bitmap->width, c.x2 - c.x1);
        EXPECT_EQ(bitmap->height, c.y2 - c.y1);
    }
}

TEST_F(WindowTest, WriteScreenImageBmpFailsWhenTheFileCannotBeWritten) {
    ASSERT_EQ(init(), 0);
    // The folders in the path do not exist; the call reports failure instead of creating them.
    EXPECT_EQ(dxlib_window_write_screen_image_bmp(0, 0, 10, 10, file("no/such/folder/x.bmp").c_str()), -1);
    EXPECT_EQ(dxlib_window_write_screen_image_bmp(0, 0, 10, 10, nullptr), -1);
}

// ---- Blend and colour ------------------------------------------------------

TEST_F(WindowTest, ColorPacksRgb565) {
    struct Case {
        int red, green, blue, value;
    };
    // The low bits are cut, not rounded. For 0x12, 0x34, 0x56 the parts are 18 / 8 = 2, 52 / 4 =
    // 13 and 86 / 8 = 10, and 2 * 2048 + 13 * 32 + 10 is 0x11AA.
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
    // Values outside 0 to 255 are not refused, and the result does not show what became of them;
    // the pixels in BlendAlphaIsClampedToZeroAndTwoHundredFiftyFive do.
    for (const int alpha : {-5, 0, 128, 255, 300}) EXPECT_EQ(dxlib_blend_mode_alpha(alpha), 0);
    EXPECT_EQ(dxlib_blend_mode_normal(), 0);
}

// A screen-sized draw of an opaque picture on a black screen, so that each
// pixel shows what the blend mode and the drawing area let through.
class DrawingTest : public WindowTest {
protected:
    // The base SetUp comes first because the rest relies on the fixture. When an ASSERT fails in
    // here, gtest does not run the test body, so the tests can count on a valid picture and a
    // black screen.
    void SetUp() override {
        WindowTest::SetUp();
        ASSERT_EQ(init(), 0);
        const std::vector<unsigned char> png = solidPng(4, 4, 200, 100, 40);
        picture = dxlib_image_load_from_memory(png.data(), static_cast<int>(png.size()), 255, 0, 255);
        ASSERT_GT(picture, 0);
        dxlib_window_background_color(0, 0, 0);
        dxlib_window_background_fill();
    }
    // Stretches the 4 by 4 picture over all 800 by 600 pixels. It returns void because ASSERT_EQ
    // needs that, and a failure leaves only this helper, not the test that called it.
    void drawEverywhere() { ASSERT_EQ(dxlib_image_draw(0, 0, 800, 600, 0, 0, 4, 4, picture), 0); }
    int pixel(int x, int y) { return screenPixel(file("pixel.bmp"), x, y); }

    int picture = -1;
};

TEST_F(DrawingTest, BlendAlphaIsClampedToZeroAndTwoHundredFiftyFive) {
    const int opaque = dxlib_color(200, 100, 40);
    dxlib_blend_mode_alpha(300);
    drawEverywhere();
    EXPECT_EQ(pixel(400, 300), opaque);

    // The screen is cleared before each draw: with alpha 0 the draw changes nothing, so the opaque
    // colour from before would still be there and look like a failed clamp.
    dxlib_window_background_fill();
    dxlib_blend_mode_alpha(-5);
    drawEverywhere();
    EXPECT_EQ(pixel(400, 300), 0);

    dxlib_window_background_fill();
    dxlib_blend_mode_alpha(128);
    drawEverywhere();
    // Only the two ends are ruled out. The exact value at alpha 128 depends on how the blend
    // rounds, which this test leaves open.
    const int half = pixel(400, 300);
    EXPECT_NE(half, 0);
    EXPECT_NE(half, opaque);

    dxlib_window_background_fill();
    // The alpha of 128 is still in force here, so the opaque result shows that the normal mode
    // ends it.
    dxlib_blend_mode_normal();
    drawEverywhere();
    EXPECT_EQ(pixel(400, 300), opaque);
}

TEST_F(DrawingTest, ViewPutsItsCornersInOrderAndClampsThem) {
    const int drawn = dxlib_color(200, 100, 40);
    // Put in order, the area covers columns 10 to 29 and rows 5 to 19. The pixels checked are two
    // inside corners and the neighbours just outside each edge.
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
    // The corners become 0, 590 and 5, 600, so columns 0 to 4 and rows 590 to 599 are drawn; 5 and
    // 589 are the first column and row left out.
    ASSERT_EQ(dxlib_window_view(-100, 590, 5, 9000), 0);  // clamped to the screen
    drawEverywhere();
    EXPECT_EQ(pixel(0, 599), drawn);
    EXPECT_EQ(pixel(4, 590), drawn);
    EXPECT_EQ(pixel(5, 599), 0);
    EXPECT_EQ(pixel(0, 589), 0);

    // A view stays in force until the next one. The pixel (799, 0) lay outside both earlier areas,
    // so it shows that the full screen is open again.
    ASSERT_EQ(dxlib_window_view(0, 0, 800, 600), 0);
    drawEverywhere();
    EXPECT_EQ(pixel(799, 0), drawn);
}

TEST_F(DrawingTest, ReleaseFreesAPictureThroughAnyFamilysExport) {
    // The export of the sound family frees the picture. After that the handle is unknown to
    // lookups, draws and both releases alike, so freeing it twice is an error and not a crash.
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
    // The number is a live handle, yet the picture call refuses it because it belongs to a font;
    // the check before tries the opposite mix-up.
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
    // Nothing has been loaded since the restart, so the old number cannot have been given to a new
    // picture, and a 0 here would mean the handle outlived the exit.
    EXPECT_EQ(dxlib_image_free(picture), -1);
}

// What the device-lost callback saw of the picture when it ran.
struct RestoreProbe {
    int handle = -1;
    std::string scratchFile;
    // RGB565 colours run from 0 to 0xFFFF, so -1 cannot be mistaken for a pixel: if the callback
    // does not run, the check on seen fails.
    int seen = -1;
};
// Global because the callback is a plain function pointer without arguments: the lambda passed to
// it cannot capture the test's own variables.
RestoreProbe restoreProbe;

TEST_F(WindowTest, DeviceLostCallbackRunsInsteadOfTheDefaultRebuild) {
    useScript("2 device-lost\n");
    ASSERT_EQ(init(), 0);
    const int handle = pictureChangedOnDisk();
    // Filled in before the update that loses the device, since the callback reads both the handle
    // and the file name from here.
    restoreProbe = {handle, file("callback.bmp"), -1};
    dxlib_callback_device_lost([] {
        dxlib_image_draw(0, 0, 2, 2, 0, 0, 2, 2, restoreProbe.handle);
        restoreProbe.seen = screenPixel(restoreProbe.scratchFile, 0, 0);
    });
    ASSERT_EQ(dxlib_window_update(), 0);
    // Green is what the picture was loaded with, while its file already holds other pixels; the
    // tests that rebuild expect blue. Still green after the loss therefore means the file was not
    // read again.
    EXPECT_EQ(drawnPixel(handle), dxlib_color(0, 255, 0));
    ASSERT_EQ(dxlib_window_update(), 0);
    // The callback rebuilds nothing, and nothing was rebuilt for it.
    EXPECT_EQ(restoreProbe.seen, dxlib_color(0, 255, 0));
    EXPECT_EQ(drawnPixel(handle), dxlib_color(0, 255, 0));
}

// A callback that rebuilds as the game's does: through the default rebuild.
TEST_F(WindowTest, DeviceLostReadsEachPictureFileOncePerLoss) {
    tovra::test::FileOpenRecorder opens(std::filesystem::current_path().string());
    ASSERT_TRUE(opens.valid());
    void (*const rebuildAll)() = [] { dxlib_restore_image_from_file_all(); };
    // The cast gives both entries the same pointer type, which the braced list needs. The null
    // entry also takes away the callback that the first round registered.
    for (void (*const callback)() : {rebuildAll, static_cast<void (*)()>(nullptr)}) {
        SCOPED_TRACE(callback ? "rebuilding callback" : "no callback");
        useScript("1 device-lost\n");
        dxlib_callback_device_lost(callback);
        ASSERT_EQ(init(), 0);
        const int handle = pictureChangedOnDisk();
        // Called for its effect and not its result: the opens made while the picture was set up
        // are taken off the count, so the next call reports those of the update alone.
        opens.opensOf("picture.png");
        ASSERT_EQ(dxlib_window_update(), 0);
        // Exactly one open has two sides: the picture is rebuilt, and the default rebuild does not
        // run a second time after a callback that has already asked for it.
        EXPECT_EQ(opens.opensOf("picture.png"), 1);
        EXPECT_EQ(drawnPixel(handle), dxlib_color(0, 0, 255));
        // The next round needs a fresh start, as its script counts frames from 1 again.
        dxlib_window_exit();
    }
}

// ---- Script verbs of the window ------------------------------------------

TEST_F(WindowTest, QuitEndsTheLoopFromItsFrameOn) {
    // Updates 1 and 2 succeed and the third returns -1. The later calls check that the end is
    // lasting, not a single signal that a loop could miss.
    useScript("3 quit\n");
    ASSERT_EQ(init(), 0);
    EXPECT_EQ(dxlib_window_update(), 0);
    EXPECT_EQ(dxlib_window_update(), 0);
    EXPECT_EQ(dxlib_window_update(), -1);
    EXPECT_EQ(dxlib_window_update(), -1);
    EXPECT_EQ(dxlib_window_update(), -1);
}

// Shared by two tests and kept for the whole process, so each sets it to 0 before its first
// update.
int restores = 0;
void countRestore() { ++restores; }

TEST_F(WindowTest, DeviceLostRunsTheCallbackOnceInItsFrame) {
    restores = 0;
    useScript("2 device-lost\n");
    dxlib_callback_device_lost(countRestore);  // registered before init, as the game does
    ASSERT_EQ(init(), 0);
    EXPECT_EQ(dxlib_window_update(), 0);
    // The loss belongs to frame 2, so the first update must not run the callback; the two updates
    // after the loss must not run it again.
    EXPECT_EQ(restores, 0);
    EXPECT_EQ(dxlib_window_update(), 0);
    EXPECT_EQ(restores, 1);
    EXPECT_EQ(dxlib_window_update(), 0);
    EXPECT_EQ(dxlib_window_update(), 0);
    EXPECT_EQ(restores, 1);
}

TEST_F(WindowTest, DeviceLostWithoutCallbackOnlyRebuilds) {
    restores = 0;
    // Registered first so that there is something to remove: if passing null did not clear it,
    // restores would be 1 after the loss.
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

// ---- Frames: kept, and composed only as far as they differ -----------------

// Frames drawn the same way twice: with repeated and unseen frames left
// uncomposed (the default), and with every draw composed as it is made. A
// frame is one update, the draws of draw(frame) and one render, whose
// capture the script saves; every capture must be the same either way.
class FramesTest : public WindowTest {
protected:
    // Frames count from 1 and both vectors from 0. The method pixel makes the shift itself, while
    // tests that use bytes directly have to: bytes[1] is frame 2.
    struct Captures {
        std::vector<std::string> bytes;
        std::vector<tovra::test::Bitmap> bitmaps;
        int pixel(int frame, int x, int y) const { return toRgb565(bitmaps.at(frame - 1).at(x, y)); }
    };

    // prepare() runs after init, before the first frame; the script also
    // holds the lines given.
    Captures capturedBothWays(int frames, const std::function<void()>& prepare, const std::function<void(int)>& draw,
                              const std::string& alsoInScript = {}) {
        // prepare and draw run in full for each of the two runs, with an exit between them. They
        // must therefore build their state anew and not lean on handles or files left by the first
        // run.
        const Captures kept = captured("kept", frames, prepare, draw, alsoInScript);
        const Captures composed = captured("composed", frames, prepare, draw, alsoInScript);
        for (int frame = 1; frame <= frames; ++frame) {
            // Compared inside EXPECT_TRUE because EXPECT_EQ would print both files' bytes on a
            // failure.
            EXPECT_TRUE(kept.bytes.at(frame - 1) == composed.bytes.at(frame - 1))
                << "frame " << frame << " differs from the frame composed draw by draw";
        }
        return kept;
    }

private:
    // One whole run from init to exit: asks for a capture of every frame, draws them, then reads
    // the files back. Problems are reported with EXPECT, as ASSERT cannot be used in a function
    // that returns a value.
    Captures captured(const std::string& run, int frames, const std::function<void()>& prepare,
                      const std::function<void(int)>& draw, const std::string& alsoInScript) {
        std::string script = alsoInScript;
        for (int frame = 1; frame <= frames; ++frame) {
            script += std::to_string(frame) + " capture " + captureOf(run, frame) + "\n";
        }
        useScript(script);
        // Set only around init, which is when it has to be in place, and removed even if init
        // fails, so the next run starts with the default again.
        if (run == "composed") setenv("TOVRA_MEDIA_FRAME_SKIP", "0", 1);
        const bool up = init() == 0;
        unsetenv("TOVRA_MEDIA_FRAME_SKIP");
        EXPECT_TRUE(up);
        if (up) {
            prepare();
            for (int frame = 1; frame <= frames; ++frame) {
                EXPECT_EQ(dxlib_window_update(), 0);
                draw(frame);
                EXPECT_EQ(dxlib_window_render(), 0);
            }
        }
        dxlib_window_exit();
        Captures captures;
        for (int frame = 1; frame <= frames; ++frame) {
            // A missing file reads as no bytes, and two missing files would compare equal; the
            // check on the bitmap below is what reports them.
            std::ifstream in(captureOf(run, frame), std::ios::binary);
            captures.bytes.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            const auto bitmap = readBmp(captureOf(run, frame));
            EXPECT_TRUE(bitmap) << run << " frame " << frame;
            // An empty bitmap stands in for one that could not be read, so that the frames after
            // it keep their places in the vector.
            captures.bitmaps.push_back(bitmap.value_or(tovra::test::Bitmap{}));
        }
        return captures;
    }
    // The run is part of the name, as in kept1.bmp and composed1.bmp, so the second run does not
    // overwrite the captures of the first.
    std::string captureOf(const std::string& run, int frame) { return file(run + std::to_string(frame) + ".bmp"); }
};

// Needs a running platform, so the tests call it from prepare or draw. The handle lasts until it
// is freed or the platform exits.
int solidPicture(int red, int green, int blue) {
    const std::vector<unsigned char> png = solidPng(2, 2, red, green, blue);
    return dxlib_image_load_from_memory(png.data(), static_cast<int>(png.size()), 255, 0, 255);
}

// Frames 1 to 3 the same, 4 with the sprite moved, 5 as 4: the captures of
// the repeated frames show what was composed for the first of them.
TEST_F(FramesTest, CapturesOfRepeatedFramesShowTheFrameTheyRepeat) {
    int background = -1, sprite = -1, font = -1;
    const Captures captures = capturedBothWays(
        5,
        [&] {
            // The handles are assigned here and not once outside, because each run starts its own
            // platform and the previous run's handles ended with it.
            background = solidPicture(0, 0, 255);
            sprite = solidPicture(255, 0, 0);
            font = dxlib_font_load_default(16);
        },
        [&](int frame) {
            dxlib_image_draw(0, 0, 800, 600, 0, 0, 2, 2, background);
            // The sprite covers columns 100 to 149 and then 300 to 349, so of the pixels at 120
            // and 320 exactly one is red in any frame.
            const int x = frame < 4 ? 100 : 300;
            dxlib_image_draw(x, 100, x + 50, 150, 0, 0, 2, 2, sprite);
            dxlib_font_draw(10, 10, "frame", dxlib_color(255, 255, 255), font);
        });
    for (int frame = 1; frame <= 5; ++frame) {
        SCOPED_TRACE(frame);
        const bool moved = frame >= 4;
        EXPECT_EQ(captures.pixel(frame, 120, 120), moved ? dxlib_color(0, 0, 255) : dxlib_color(255, 0, 0));
        EXPECT_EQ(captures.pixel(frame, 320, 120), moved ? dxlib_color(255, 0, 0) : dxlib_color(0, 0, 255));
    }
    EXPECT_TRUE(captures.bytes[1] == captures.bytes[0] && captures.bytes[2] == captures.bytes[0]);
    EXPECT_TRUE(captures.bytes[4] == captures.bytes[3]);
}

// The same frame drawn at half opacity over the last without clearing draws
// nearer the picture's colour each time: none of it may be skipped.
TEST_F(FramesTest, AFrameDrawnOverTheLastWithoutClearingIsComposedEveryTime) {
    int picture = -1;
    const Captures captures = capturedBothWays(
        4,
        [&] {
            picture = solidPicture(255, 255, 255);
            // Cleared once, before frame 1, and not in draw: the frames have to build on one
            // another for the test to mean anything.
            dxlib_window_background_fill();
        },
        [&](int) {
            dxlib_blend_mode_alpha(128);
            dxlib_image_draw(0, 0, 800, 600, 0, 0, 2, 2, picture);
            dxlib_blend_mode_normal();
        });
    for (int frame = 2; frame <= 4; ++frame) {
        // White at alpha 128 covers about half of what is missing each time: from black, roughly
        // 1/2, 3/4, then 7/8. The channels rise together, so the packed values can be compared as
        // plain numbers.
        EXPECT_GT(captures.pixel(frame, 400, 300), captures.pixel(frame - 1, 400, 300)) << frame;
    }
}

// Two identical frames, then the picture they draw is given other pixels,
// then the same frame again: it shows the new pixels.
TEST_F(FramesTest, APictureRestoredOrRebuiltBetweenTwoIdenticalFramesIsComposedAgain) {
    const std::vector<unsigned char> blue = solidPng(2, 2, 0, 0, 255);
    const struct {
        const char* name;
        std::function<void(int handle, const std::string& path)> change;  // after frame 2's draws
    } changes[] = {
        {"restored from memory",
         [&](int handle, const std::string&) {
             EXPECT_EQ(dxlib_restore_image_from_memory(handle, blue.data(), static_cast<int>(blue.size()), 255, 0, 255),
                       0);
         }},
        {"reloaded from its file",
         [&](int, const std::string& path) {
             EXPECT_TRUE(tovra::test::writeFile(path, blue));
             dxlib_restore_image_from_file_all();
         }},
        {"rebuilt after the device was lost",
         [&](int, const std::string& path) {
             // The script's loss comes in update 3, and the default rebuild
             // reads the file again.
             EXPECT_TRUE(tovra::test::writeFile(path, blue));
         }},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.name);
        const std::string path = file("picture.png");
        int handle = -1;
        // The case's name decides whether the script gets its device loss, so a rename that drops
        // "lost" would leave that case without a rebuild.
        const bool lost = std::string(change.name).find("lost") != std::string::npos;
        const Captures captures = capturedBothWays(
            3,
            [&] {
                // Written in each run, because the first run may have left the blue picture in the
                // file. A failed ASSERT leaves only this lambda.
                ASSERT_TRUE(tovra::test::writeFile(path, solidPng(2, 2, 0, 255, 0)));
                handle = dxlib_image_load(path.c_str(), 255, 0, 255);
            },
            [&](int frame) {
                dxlib_image_draw(0, 0, 800, 600, 0, 0, 2, 2, handle);
                // The change falls between frame 2's draw and its render, yet that frame still has
                // to show green: a draw put off until later must use the pixels the picture had
                // when it was made.
                if (frame == 2) change.change(handle, path);
            },
            lost ? "3 device-lost\n" : "");
        EXPECT_EQ(captures.pixel(2, 10, 10), dxlib_color(0, 255, 0));
        EXPECT_EQ(captures.pixel(3, 10, 10), dxlib_color(0, 0, 255));
    }
}

// Two identical frames of text, then the font or the picture released and
// another made in its place, drawn the same way: the new one shows, even
// where it was made where the old one stood.
TEST_F(FramesTest, AFontOrPictureMadeAnewBetweenTwoIdenticalDrawsIsComposedAgain) {
    int font = -1, picture = -1;
    const Captures captures = capturedBothWays(
        3,
        [&] {
            font = dxlib_font_load_default(16);
            picture = solidPicture(0, 255, 0);
        },
        [&](int frame) {
            // The old font and picture are freed before the new ones are made, which gives the new
            // ones the chance to take over their place, the case where a stale frame is easiest to
            // mistake for a repeat.
            if (frame == 3) {
                dxlib_font_free(font);
                font = dxlib_font_load_default(40);
                dxlib_image_free(picture);
                picture = solidPicture(255, 0, 0);
            }
            // Cleared every frame; otherwise frame 3 would keep the small text under the large
            // one, and the count of lit rows would not be the new font's alone.
            dxlib_window_background_fill();
            dxlib_image_draw(400, 0, 800, 600, 0, 0, 2, 2, picture);
            dxlib_font_draw(10, 10, "AAAA", dxlib_color(255, 255, 255), font);
        });
    EXPECT_TRUE(captures.bytes[1] == captures.bytes[0]);
    EXPECT_EQ(captures.pixel(2, 500, 300), dxlib_color(0, 255, 0));
    EXPECT_EQ(captures.pixel(3, 500, 300), dxlib_color(255, 0, 0));
    // The larger font reaches rows the smaller one left black.
    int litRowsBefore = 0, litRowsAfter = 0;
    // The area scanned ends at column 200, well left of the picture that begins at 400, so only
    // the text can light a row.
    for (int y = 0; y < 60; ++y) {
        bool before = false, after = false;
        for (int x = 0; x < 200; ++x) {
            before = before || captures.pixel(2, x, y) != 0;
            after = after || captures.pixel(3, x, y) != 0;
        }
        // A row counts once however many of its pixels are lit, so the totals compare the height
        // of the text and not its weight.
        litRowsBefore += before;
        litRowsAfter += after;
    }
    EXPECT_GT(litRowsAfter, litRowsBefore);
}

// ---- Handles ---------------------------------------------------------------

TEST_F(WindowTest, ReleaseRejectsHandlesThatWereNeverIssued) {
    ASSERT_EQ(init(), 0);
    // Nothing has been loaded since init, so no number can be a live handle. The list mixes
    // negative, zero, small and large values with the two screen constants, which are not things a
    // release may free.
    for (const int handle : {-1, 0, 1, 12345, 0x10000000, TOVRA_MEDIA_SCREEN_BACK, TOVRA_MEDIA_SCREEN_FRONT, INT_MIN}) {
        EXPECT_EQ(dxlib_sound_free(handle), -1) << handle;
    }
}

}  // namespace
