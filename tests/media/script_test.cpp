// The input script of TOVRA_MEDIA_SCRIPT through the exports: its faults
// stop init, and its key commands reach the keyboard state in their frame.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <set>
#include <string>
#include <utility>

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

}  // namespace
