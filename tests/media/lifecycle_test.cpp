// The library brought up and down more than once in one process, and the
// services that work without the window before, between and after.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <fstream>
#include <string>
#include <vector>

#include "sound_bytes.h"
#include "tovra_media.h"
#include "window_fixture.h"

namespace {

using tovra::test::solidPng;
using tovra::test::squareWave;
using tovra::test::WindowTest;

// One handle of each kind that the platform makes, with a check that it is
// alive.
struct Held {
    int picture = -1, sound = -1, file = -1, font = -1, udp = -1, tcp = -1;
};

// The two checks read the same six handles: expectAlive while the library is up and expectGone
// after dxlib_window_exit, so a test shows that the exit is what ended them.
class LifecycleTest : public WindowTest {
protected:
    // Nothing is asserted here: a load that fails leaves its result in the field, and expectAlive
    // then reports it.
    Held makeOneOfEach() {
        Held held;
        const std::vector<unsigned char> png = solidPng(4, 4, 0, 255, 0);
        held.picture = dxlib_image_load_from_memory(png.data(), static_cast<int>(png.size()), 0, 0, 0);
        const std::vector<unsigned char> wave = squareWave(4800);
        held.sound = dxlib_sound_load_from_memory(wave.data(), static_cast<int>(wave.size()));
        // The temporary stream is destroyed at the end of this statement, which writes the bytes
        // out and closes the file before the next line opens it.
        std::ofstream(file("data.bin")) << "twelve bytes";
        held.file = dxlib_file_open(file("data.bin").c_str());
        held.font = dxlib_font_load_default(16);
        held.udp = dxlib_udp_open(0);
        held.tcp = dxlib_tcp_client_open(9, 127, 0, 0, 1);
        return held;
    }

    // Call it once for each Held, because the read moves the file on: a first call gets "twelve",
    // a second would get " bytes" and fail.
    static void expectAlive(const Held& held) {
        int width = 0, height = 0;
        EXPECT_EQ(dxlib_image_get_size(held.picture, &width, &height), 0);
        EXPECT_EQ(width, 4);
        EXPECT_EQ(dxlib_sound_get_time_total(held.sound), 100);
        EXPECT_EQ(dxlib_sound_play(held.sound, dxlib_sound_type_background), 0);
        char bytes[6] = {};
        EXPECT_EQ(dxlib_file_read(bytes, 6, held.file), 6);
        EXPECT_EQ(std::string(bytes, 6), "twelve");
        EXPECT_GT(dxlib_font_get_width("abc", 3, held.font), 0);
        EXPECT_EQ(dxlib_udp_read_check(held.udp), 0);
        // Nothing waits for the connect to port 9, which may still be pending or already refused,
        // so only the handle's value is checked and not dxlib_tcp_is_connect.
        EXPECT_GT(held.tcp, 0);
    }

    static void expectGone(const Held& held) {
        EXPECT_EQ(dxlib_image_get_size(held.picture, nullptr, nullptr), -1);
        EXPECT_EQ(dxlib_sound_get_time_total(held.sound), -1);
        char byte = 0;
        // Six of the file's twelve bytes are still unread after expectAlive, so -1 here comes from
        // the dead handle and not from the end of the file.
        EXPECT_EQ(dxlib_file_read(&byte, 1, held.file), -1);
        EXPECT_EQ(dxlib_font_get_width("abc", 3, held.font), -1);
        EXPECT_EQ(dxlib_udp_read_check(held.udp), -1);
        EXPECT_EQ(dxlib_tcp_is_connect(held.tcp), -1);
        // dxlib_image_free is given handles of every kind, so it must refuse those that never were
        // pictures as well as the picture that is gone.
        for (const int handle : {held.picture, held.sound, held.file, held.font, held.udp, held.tcp}) {
            EXPECT_EQ(dxlib_image_free(handle), -1) << handle;
        }
    }
};

TEST_F(LifecycleTest, StartsStopsAndStartsAgainWithEveryKindOfHandle) {
    std::vector<Held> rounds;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        ASSERT_EQ(init(), 0);
        const Held held = makeOneOfEach();
        expectAlive(held);
        EXPECT_EQ(dxlib_image_draw(0, 0, 4, 4, 0, 0, 4, 4, held.picture), 0);
        EXPECT_EQ(dxlib_font_draw(0, 0, "abc", dxlib_color(255, 255, 255), held.font), 0);
        EXPECT_EQ(dxlib_window_update(), 0);
        EXPECT_EQ(dxlib_window_render(), 0);
        // No handle is freed by hand first, so the exit alone has to end all six.
        EXPECT_EQ(dxlib_window_exit(), 0);
        expectGone(held);
        rounds.push_back(held);
    }
    // Handles of an earlier round stay invalid however often the library
    // starts again.
    for (const Held& earlier : rounds) expectGone(earlier);
}

TEST_F(LifecycleTest, ServicesUsedBeforeInitCarryOnIntoItAndCloseAtExit) {
    std::ofstream(file("before.bin")) << "before init";
    const int fileHandle = dxlib_file_open(file("before.bin").c_str());
    ASSERT_GT(fileHandle, 0);
    const int udp = dxlib_udp_open(0);
    ASSERT_GT(udp, 0);
    EXPECT_EQ(dxlib_random_init(7), 0);
    // Kept to compare after the exit, where the same seed of 7 must give the same first value
    // again.
    const int drawn = dxlib_random_get_value(1000);
    EXPECT_EQ(dxlib_file_size(file("before.bin").c_str()), 11);

    ASSERT_EQ(init(), 0);
    char bytes[6] = {};
    // The handle was opened before init and not read since, so the first six bytes of "before
    // init" show that init neither closed nor moved it.
    EXPECT_EQ(dxlib_file_read(bytes, 6, fileHandle), 6);
    EXPECT_EQ(std::string(bytes, 6), "before");
    EXPECT_EQ(dxlib_udp_read_check(udp), 0);
    EXPECT_EQ(dxlib_window_exit(), 0);

    // Exit closes what the services hold, and they work on.
    EXPECT_EQ(dxlib_file_read(bytes, 1, fileHandle), -1);
    EXPECT_EQ(dxlib_udp_read_check(udp), -1);
    EXPECT_EQ(dxlib_file_size(file("before.bin").c_str()), 11);
    EXPECT_EQ(dxlib_random_init(7), 0);
    EXPECT_EQ(dxlib_random_get_value(1000), drawn);
    const int again = dxlib_udp_open(0);
    EXPECT_GT(again, 0);
    EXPECT_EQ(dxlib_udp_close(again), 0);
}

TEST_F(LifecycleTest, ExitBeforeAnyInitAndTwiceAfterOneIsHarmless) {
    EXPECT_EQ(dxlib_window_exit(), 0);
    ASSERT_EQ(init(), 0);
    EXPECT_EQ(dxlib_window_exit(), 0);
    EXPECT_EQ(dxlib_window_exit(), 0);
    // The -1 shows that the library is down after the second exit; the init that follows shows
    // that a repeated exit does not block a new start.
    EXPECT_EQ(dxlib_window_update(), -1);
    ASSERT_EQ(init(), 0);
    EXPECT_EQ(dxlib_window_update(), 0);
}

// A display server that closes the connection makes Xlib's next write raise
// SIGPIPE; from init to exit it is ignored, unless the program chose what it
// does.
TEST_F(LifecycleTest, ABrokenPipeIsIgnoredFromInitToExitUnlessTheProgramChose) {
    const auto disposition = [] {
        struct sigaction now {};
        // With a null new action sigaction only reports the current one, so asking changes
        // nothing.
        sigaction(SIGPIPE, nullptr, &now);
        return now.sa_handler;
    };
    // The checks below rest on this start: with another handler already set, init would leave it
    // in place and SIG_IGN would not be seen.
    ASSERT_EQ(disposition(), SIG_DFL);
    ASSERT_EQ(init(), 0);
    EXPECT_EQ(disposition(), SIG_IGN);
    EXPECT_EQ(dxlib_window_exit(), 0);
    EXPECT_EQ(disposition(), SIG_DFL);

    // The plus turns the lambda into a plain function pointer, which sa_handler can hold and the
    // later comparisons can match.
    const auto programHandler = +[](int) {};
    struct sigaction own {};
    own.sa_handler = programHandler;
    sigemptyset(&own.sa_mask);
    sigaction(SIGPIPE, &own, nullptr);
    ASSERT_EQ(init(), 0);
    EXPECT_EQ(disposition(), programHandler);
    EXPECT_EQ(dxlib_window_exit(), 0);
    EXPECT_EQ(disposition(), programHandler);
    // A signal's disposition belongs to the whole process, so it is put back for whatever test
    // runs next.
    signal(SIGPIPE, SIG_DFL);
}

}  // namespace
