// The input script of TOVRA_MEDIA_SCRIPT through the exports: its faults
// stop init, and its key commands reach the keyboard state in their frame;
// and the recording of TOVRA_MEDIA_RECORD, which writes such a script. The
// scripted input takes the same way through the event pump as a real
// device's, so what it brings is recorded as a user's would be.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "file_size_limit.h"
#include "limited_child.h"
#include "tovra_media.h"
#include "window_fixture.h"

namespace {

using tovra::test::WindowTest;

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
        "seed",
        "seed seven",
        "seed 1 2",
        "seed 4294967296",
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
// reports that code (JIS keys that share a key with another code). F11
// reaches the program with the full-screen keys off.
TEST_F(WindowTest, EveryKeyExportIsKnownToTheScriptByName) {
    setenv("TOVRA_MEDIA_FULLSCREEN_KEYS", "0", 1);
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

// ---- Recording -------------------------------------------------------------

std::vector<std::string> readLines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::string readText(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class RecordingTest : public WindowTest {
protected:
    std::string writeScript(const std::string& name, const std::string& text) const {
        std::ofstream(file(name)) << text;
        return file(name);
    }
    // Runs that many updates with this script and recording, then shuts down.
    static void run(const std::string& script, const std::string& recording, int updates) {
        setenv("TOVRA_MEDIA_SCRIPT", script.c_str(), 1);
        setenv("TOVRA_MEDIA_RECORD", recording.c_str(), 1);
        ASSERT_EQ(init(), 0);
        for (int update = 0; update < updates && dxlib_window_update() == 0; ++update) dxlib_window_render();
        dxlib_window_exit();
        clearVariables();
    }
};

// Every kind of input the script can bring, and what the recording makes of
// it: only changes, each on its frame, the pointer where it came to rest.
TEST_F(RecordingTest, ScriptedInputIsRecordedAsTheCommandsThatReplayIt) {
    const std::string script = writeScript("input.script",
                                           "3 key return down\n"
                                           "3 key return up\n"  // a tap within one frame
                                           "4 key 0x1C up\n"    // no change: not written
                                           "5 mouse 10 20\n"
                                           "5 mouse 30 40\n"  // only the resting place counts
                                           "6 mouse-button left down\n"
                                           "7 mouse 35 45\n"
                                           "7 mouse 30 40\n"  // back where it was: no move
                                           "8 mouse 50 60\n"
                                           "9 mouse-button left up\n"
                                           "10 wheel 0.5\n"
                                           "10 wheel -2\n"
                                           "11 joypad-connect\n"
                                           "12 joypad-connect controller\n"
                                           "13 joypad-button 1 3 down\n"
                                           "14 joypad-button 2 1 down\n"
                                           "15 joypad-direction 1 up,left\n"
                                           "16 joypad-direction 2 down\n"
                                           "17 joypad-button 2 1 up\n"
                                           "18 joypad-direction 1 none\n"
                                           "19 joypad-disconnect 1\n"
                                           "20 joypad-button 1 2 down\n"  // the controller, now pad 1
                                           "21 window-size 400 300\n"
                                           "22 window-size 400 300\n"  // no change: not written
                                           "23 key left down\n"
                                           "24 focus-lost\n"
                                           "25 key left up\n"  // let go with the focus: not written
                                           "500 quit\n");
    setenv("TOVRA_MEDIA_SEED", "-5", 1);
    run(script, file("first.script"), 1000);

    const std::vector<std::string> expected = {
        "seed 4294967291",
        "3 key return down",
        "3 key return up",
        "5 mouse 30 40",
        "6 mouse-button left down",
        "8 mouse 50 60",
        "9 mouse-button left up",
        "10 wheel 0.5",
        "10 wheel -2",
        "11 joypad-connect",
        "12 joypad-connect controller",
        "13 joypad-button 1 3 down",
        "14 joypad-button 2 1 down",
        "15 joypad-direction 1 up,left",
        "16 joypad-direction 2 down",
        "17 joypad-button 2 1 up",
        "18 joypad-direction 1 none",
        // A pad that goes lets go of what was held on it first.
        "19 joypad-button 1 3 up",
        "19 joypad-disconnect 1",
        "20 joypad-button 1 2 down",
        "21 window-size 400 300",
        "23 key left down",
        "24 focus-lost",
        "500 quit",
    };
    EXPECT_EQ(readLines(file("first.script")), expected);

    // Replayed, the recording brings the same input again, seed included.
    run(file("first.script"), file("second.script"), 1000);
    EXPECT_EQ(readLines(file("second.script")), expected);
}

TEST_F(RecordingTest, AnIdleSessionRecordsItsSeedAlone) {
    setenv("TOVRA_MEDIA_SEED", "77", 1);
    run(writeScript("idle.script", "# nothing happens\n"), file("idle.record"), 600);
    EXPECT_EQ(readLines(file("idle.record")), std::vector<std::string>{"seed 77"});
}

// The seed line replaces the tick as init's seed; the variable still wins.
TEST_F(RecordingTest, TheSeedLineSeedsInitUnlessTheSeedVariableIsSet) {
    const auto firstValues = [] {
        std::vector<int> values;
        for (int i = 0; i < 8; ++i) values.push_back(dxlib_random_get_value(INT_MAX));
        return values;
    };
    dxlib_random_init(1234);
    const std::vector<int> seeded1234 = firstValues();
    dxlib_random_init(99);
    const std::vector<int> seeded99 = firstValues();

    setenv("TOVRA_MEDIA_SCRIPT", writeScript("seeded.script", "seed 1234\n1 key return down\n").c_str(), 1);
    ASSERT_EQ(init(), 0);
    EXPECT_EQ(firstValues(), seeded1234);
    dxlib_window_exit();

    setenv("TOVRA_MEDIA_SEED", "99", 1);
    ASSERT_EQ(init(), 0);
    EXPECT_EQ(firstValues(), seeded99);
}

TEST_F(RecordingTest, ASeedLineAfterAFrameCommandMakesInitFailNamingTheLine) {
    const std::string script = writeScript("late.script", "# heading\n1 key return down\nseed 5\n");
    setenv("TOVRA_MEDIA_SCRIPT", script.c_str(), 1);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(init(), -1);
    const std::string message = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(message.find(script + ":3: seed must come before the first frame command"), std::string::npos) << message;
}

TEST_F(RecordingTest, ARecordingOnAFullDiskEndsOnAWholeLineThatReplays) {
    // A key pressed and let go every frame: a line a frame, far more than
    // the disk's 2 KB hold.
    std::string keys;
    for (int frame = 1; frame <= 600; ++frame)
        keys += std::to_string(frame) + " key left " + (frame % 2 ? "down\n" : "up\n");
    const std::string script = writeScript("keys.script", keys);
    {
        const tovra::test::FileSizeLimit fullDisk(2048);
        setenv("TOVRA_MEDIA_LOG", file("full.log").c_str(), 1);
        run(script, file("full.script"), 600);
    }
    const std::string recorded = readText(file("full.script"));
    ASSERT_GT(recorded.size(), 1000u);
    EXPECT_LE(recorded.size(), 2048u);
    EXPECT_EQ(recorded.back(), '\n');
    EXPECT_NE(
        readText(file("full.log")).find("recording stopped: File too large; the script ends at its last whole line"),
        std::string::npos);
    // Replayed, it brings back everything it holds, to its last frame.
    const std::vector<std::string> lines = readLines(file("full.script"));
    run(file("full.script"), file("again.script"), 600);
    EXPECT_EQ(readLines(file("again.script")), lines);
}

// The same under a limit the program did not prepare for, SIGXFSZ at its
// default: the program goes on unrecorded and ends by itself.
TEST_F(RecordingTest, ARecordingUnderAFileSizeLimitEndsOnAWholeLineThatReplays) {
    std::string keys;
    for (int frame = 1; frame <= 10000; ++frame)
        keys += std::to_string(frame) + " key left " + (frame % 2 ? "down\n" : "up\n");
    const std::string script = writeScript("keys.script", keys);
    constexpr unsigned long long kLimit = 64 * 1024;
    const tovra::test::ChildEnd end = tovra::test::runUnderFileSizeLimit(
        kLimit, 10000, {{"TOVRA_MEDIA_SCRIPT", script}, {"TOVRA_MEDIA_RECORD", file("limited.script")}},
        file("limited.stderr"));
    ASSERT_TRUE(end.exitedWith(0)) << end.describe() << "\n" << end.standardError;
    const std::string recorded = readText(file("limited.script"));
    ASSERT_GT(recorded.size(), kLimit - 100);
    EXPECT_LE(recorded.size(), kLimit);
    EXPECT_EQ(recorded.back(), '\n');
    const std::vector<std::string> lines = readLines(file("limited.script"));
    run(file("limited.script"), file("again.script"), 10000);
    EXPECT_EQ(readLines(file("again.script")), lines);
}

TEST_F(RecordingTest, AScriptWhoseLastLineIsCutShortReplaysWhatComesBefore) {
    struct Case {
        const char* script;
        const char* warning;  // null: none
    };
    const Case cases[] = {
        {"seed 3\n2 key return down\n3 key return up\n4 key ", "keys.script:4: the last line is cut short"},
        {"seed 3\n2 key return down\n3 key return up", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        setenv("TOVRA_MEDIA_SCRIPT", writeScript("keys.script", c.script).c_str(), 1);
        ::testing::internal::CaptureStderr();
        ASSERT_EQ(init(), 0);
        const std::string told = ::testing::internal::GetCapturedStderr();
        if (c.warning) {
            EXPECT_NE(told.find(c.warning), std::string::npos) << told;
        } else {
            EXPECT_EQ(told, "");
        }
        char keys[256] = {};
        for (int update = 1; update <= 3; ++update) {
            ASSERT_EQ(dxlib_window_update(), 0);
            ASSERT_EQ(dxlib_keyboard_get_all(keys), 0);
            EXPECT_EQ(keys[0x1C], update == 2 ? 1 : 0) << "update " << update;
        }
        dxlib_window_exit();
    }
}

// A recording that cannot be written never stops the program: it runs on,
// and the log says why nothing (or nothing more) is recorded.
TEST_F(RecordingTest, ARecordingThatCannotBeWrittenLeavesTheProgramRunning) {
    struct Case {
        const char* path;
        const char* logged;
    };
    const Case cases[] = {
        {"/nonexistent-folder/session.script", "recording to /nonexistent-folder/session.script not started"},
        // Opens, but every write fails with a full disk.
        {"/dev/full", "recording stopped: No space left on device"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        if (std::string(c.path) == "/dev/full" && !std::filesystem::exists(c.path)) continue;
        int updates = 0;
        setenv("TOVRA_MEDIA_SCRIPT", writeScript("keys.script", "2 key return down\n3 key return up\n").c_str(), 1);
        setenv("TOVRA_MEDIA_RECORD", c.path, 1);
        ASSERT_EQ(init(800, 600, 1), 0);
        char keys[256] = {};
        for (; updates < 10 && dxlib_window_update() == 0; ++updates) {
            if (updates == 1) {
                ASSERT_EQ(dxlib_keyboard_get_all(keys), 0);
                EXPECT_EQ(keys[0x1C], 1);
            }
        }
        dxlib_window_exit();
        EXPECT_EQ(updates, 10);
        EXPECT_NE(readText(file("Log.txt")).find(c.logged), std::string::npos) << readText(file("Log.txt"));
    }
}

}  // namespace
