// Recording a session as a script (TOVRA_MEDIA_RECORD) and replaying it,
// through the real library headless: the scripted input takes the same way
// through the event pump as a real device's, so what it brings is recorded
// as a user's would be.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "scratch_dir.h"
#include "tovra_media.h"

namespace {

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

class RecordTest : public ::testing::Test {
protected:
    void SetUp() override {
        clearVariables();
        ASSERT_FALSE(scratch_.path().empty());
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(scratch_.path());
    }
    void TearDown() override {
        dxlib_window_exit();
        std::filesystem::current_path(previous_);
        clearVariables();
    }
    static void clearVariables() {
        for (const char* name : {"TOVRA_MEDIA_SCRIPT", "TOVRA_MEDIA_SEED", "TOVRA_MEDIA_RECORD"}) unsetenv(name);
    }

    std::string file(const std::string& name) const { return scratch_.file(name); }
    std::string writeScript(const std::string& name, const std::string& text) const {
        std::ofstream(file(name)) << text;
        return file(name);
    }
    // Runs that many updates with this script and recording, then shuts down.
    static void run(const std::string& script, const std::string& recording, int updates, int log = 0) {
        setenv("TOVRA_MEDIA_SCRIPT", script.c_str(), 1);
        setenv("TOVRA_MEDIA_RECORD", recording.c_str(), 1);
        ASSERT_EQ(dxlib_window_init(800, 600, "test", -1, 1, 1, 0, log), 0);
        for (int update = 0; update < updates && dxlib_window_update() == 0; ++update) dxlib_window_render();
        dxlib_window_exit();
        clearVariables();
    }

private:
    tovra::test::ScratchDir scratch_;
    std::filesystem::path previous_;
};

// Every kind of input the script can bring, and what the recording makes of
// it: only changes, each on its frame, the pointer where it came to rest.
TEST_F(RecordTest, ScriptedInputIsRecordedAsTheCommandsThatReplayIt) {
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

TEST_F(RecordTest, AnIdleSessionRecordsItsSeedAlone) {
    setenv("TOVRA_MEDIA_SEED", "77", 1);
    run(writeScript("idle.script", "# nothing happens\n"), file("idle.record"), 600);
    EXPECT_EQ(readLines(file("idle.record")), std::vector<std::string>{"seed 77"});
}

// The seed line replaces the tick as init's seed; the variable still wins.
TEST_F(RecordTest, TheSeedLineSeedsInitUnlessTheSeedVariableIsSet) {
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
    ASSERT_EQ(dxlib_window_init(800, 600, "test", -1, 1, 1, 0, 0), 0);
    EXPECT_EQ(firstValues(), seeded1234);
    dxlib_window_exit();

    setenv("TOVRA_MEDIA_SEED", "99", 1);
    ASSERT_EQ(dxlib_window_init(800, 600, "test", -1, 1, 1, 0, 0), 0);
    EXPECT_EQ(firstValues(), seeded99);
}

TEST_F(RecordTest, ASeedLineAfterAFrameCommandMakesInitFailNamingTheLine) {
    const std::string script = writeScript("late.script", "# heading\n1 key return down\nseed 5\n");
    setenv("TOVRA_MEDIA_SCRIPT", script.c_str(), 1);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(dxlib_window_init(800, 600, "test", -1, 1, 1, 0, 0), -1);
    const std::string message = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(message.find(script + ":3: seed must come before the first frame command"), std::string::npos) << message;
}

// A recording that cannot be written never stops the program: it runs on,
// and the log says why nothing (or nothing more) is recorded.
TEST_F(RecordTest, ARecordingThatCannotBeWrittenLeavesTheProgramRunning) {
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
        ASSERT_EQ(dxlib_window_init(800, 600, "test", -1, 1, 1, 0, 1), 0);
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
