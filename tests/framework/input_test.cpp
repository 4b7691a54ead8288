#include "framework/Input.h"

#include <set>
#include <vector>

#include "test_support.h"

namespace {

using Tovra::Input;
using Tovra::Key;

class InputTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        Input::setup();
    }

    // One frame's refresh with the given keyboard state of the Return key.
    bool frameWithReturn(char state) {
        dxlib_double::settings.keys[dxlib_key_return] = state;
        Input::refresh();
        return Input::pressed(Key::Return);
    }
};

TEST_F(InputTest, SetupReadsKeyCodesFromTheLibrary) {
    EXPECT_EQ(Key::Return, dxlib_key_return);
    EXPECT_EQ(Key::NumpadEnter, dxlib_key_numpad_enter);
    EXPECT_EQ(Key::Left, dxlib_key_left);
    EXPECT_EQ(Key::Up, dxlib_key_up);
    EXPECT_EQ(Key::Right, dxlib_key_right);
    EXPECT_EQ(Key::Down, dxlib_key_down);
    EXPECT_EQ(Key::Digit0, dxlib_key_0);
    EXPECT_EQ(Key::F12, dxlib_key_f12);
    EXPECT_EQ(Key::Z, dxlib_key_z);
    EXPECT_EQ(Key::RCtrl, dxlib_key_rctrl);
}

TEST_F(InputTest, EveryKeyGetsItsOwnCode) {
    std::set<int> codes;
    int keys = 0;
#define TOVRA_COLLECT_KEY(member, source) \
    ++keys;                               \
    codes.insert(Key::member);            \
    EXPECT_EQ(Key::member, dxlib_##source) << #member;
    TOVRA_KEY_TABLE(TOVRA_COLLECT_KEY)
#undef TOVRA_COLLECT_KEY
    EXPECT_EQ(keys, 78);
    EXPECT_EQ(codes.size(), 78u);
    EXPECT_EQ(codes.count(0), 0u);
}

TEST_F(InputTest, PadTablesComeFromTheLibrary) {
    EXPECT_EQ(Input::padIds[0], dxlib_joypad_player1);
    EXPECT_EQ(Input::padIds[3], dxlib_joypad_player4);
    EXPECT_EQ(Input::padButtons[0], dxlib_joypad_button_01);
    EXPECT_EQ(Input::padButtons[19], dxlib_joypad_button_20);
}

TEST_F(InputTest, SetupClearsBothSnapshots) {
    dxlib_double::settings.keys[dxlib_key_a] = 1;
    dxlib_double::settings.mouseX = 7;
    Input::refresh();
    Input::refresh();
    Input::setup();
    EXPECT_EQ(Input::currentState().keys[dxlib_key_a], 0);
    EXPECT_EQ(Input::previousState().keys[dxlib_key_a], 0);
    EXPECT_EQ(Input::currentState().mouseX, 0);
    EXPECT_EQ(Input::previousState().mouseX, 0);
}

TEST_F(InputTest, RefreshReadsTheDevicesInOrder) {
    dxlib_double::settings.joypadCount = 1;
    Input::refresh();
    const auto order = dxlib_double::names({"joypad_get_button"});
    EXPECT_EQ(order, (std::vector<std::string>{"mouse_get_point", "mouse_input_left", "mouse_input_middle",
                                               "mouse_input_right", "keyboard_get_all", "joypad_get_number",
                                               "joypad_get_number"}));
}

TEST_F(InputTest, RefreshSwapsTheTwoRecords) {
    const Tovra::InputState* before = &Input::currentState();
    dxlib_double::settings.mouseX = 11;
    dxlib_double::settings.mouseY = 22;
    dxlib_double::settings.mouseLeft = 1;
    dxlib_double::settings.mouseMiddle = 0x101;  // only the low byte is kept
    dxlib_double::settings.mouseRight = 1;
    Input::refresh();

    EXPECT_EQ(&Input::previousState(), before);
    EXPECT_NE(&Input::currentState(), before);
    const Tovra::InputState& now = Input::currentState();
    EXPECT_EQ(now.mouseX, 11);
    EXPECT_EQ(now.mouseY, 22);
    EXPECT_EQ(now.mouseLeft, 1);
    EXPECT_EQ(now.mouseMiddle, 1);
    EXPECT_EQ(now.mouseRight, 1);

    dxlib_double::settings.mouseX = 33;
    Input::refresh();
    EXPECT_EQ(&Input::currentState(), before);
    EXPECT_EQ(Input::currentState().mouseX, 33);
    EXPECT_EQ(Input::previousState().mouseX, 11);
}

TEST_F(InputTest, HeldKeyIsPressedInItsFirstFrameOnly) {
    EXPECT_TRUE(frameWithReturn(1));
    EXPECT_FALSE(frameWithReturn(1));
    EXPECT_FALSE(frameWithReturn(1));
}

TEST_F(InputTest, KeyHeldAtStartCountsInTheFirstFrame) {
    dxlib_double::settings.keys[dxlib_key_return] = 1;
    Input::refresh();
    EXPECT_TRUE(Input::pressed(Key::Return));
    EXPECT_FALSE(Input::pressed(Key::Left));
}

TEST_F(InputTest, PressAgainNeedsAReleaseFrameBetween) {
    EXPECT_TRUE(frameWithReturn(1));
    EXPECT_FALSE(frameWithReturn(0));
    EXPECT_TRUE(frameWithReturn(1));
}

TEST_F(InputTest, PressedNeedsExactlyOne) {
    EXPECT_FALSE(frameWithReturn(2));
    EXPECT_FALSE(frameWithReturn(0));
    EXPECT_FALSE(frameWithReturn(static_cast<char>(0x81)));
}

TEST_F(InputTest, PadsAreReadUpToFourByIdAndButton) {
    dxlib_double::settings.joypadCount = 6;
    // Only button 3 of the second pad is down.
    dxlib_double::settings.joypadButton = [](int pad, int mask) {
        return pad == dxlib_joypad_player2 && mask == dxlib_joypad_button_03 ? mask : 0;
    };
    Input::refresh();

    const auto reads = dxlib_double::callsNamed("joypad_get_button");
    ASSERT_EQ(reads.size(), 80u);
    EXPECT_EQ(reads.front().args, (std::vector<int>{dxlib_joypad_player1, dxlib_joypad_button_01}));
    EXPECT_EQ(reads.back().args, (std::vector<int>{dxlib_joypad_player4, dxlib_joypad_button_20}));
    const Tovra::InputState& now = Input::currentState();
    for (int pad = 0; pad < 4; ++pad) {
        for (int button = 0; button < 20; ++button) {
            EXPECT_EQ(now.pads[pad][button], pad == 1 && button == 2 ? 1 : 0) << pad << " " << button;
        }
    }
}

TEST_F(InputTest, PadThatWentAwayKeepsItsOldRow) {
    dxlib_double::settings.joypadCount = 2;
    dxlib_double::settings.joypadButton = [](int, int) { return 1; };
    Input::refresh();
    Input::refresh();  // both records have every button down
    dxlib_double::settings.joypadCount = 1;
    dxlib_double::settings.joypadButton = [](int, int) { return 0; };
    Input::refresh();
    EXPECT_EQ(Input::currentState().pads[0][0], 0);
    EXPECT_EQ(Input::currentState().pads[1][0], 1);
}

TEST_F(InputTest, WithoutPadsThePadsStayZero) {
    Input::refresh();
    Input::refresh();
    EXPECT_TRUE(dxlib_double::callsNamed("joypad_get_button").empty());
    for (const Tovra::InputState* state : {&Input::currentState(), &Input::previousState()}) {
        for (const auto& row : state->pads) {
            for (std::uint8_t button : row) {
                EXPECT_EQ(button, 0);
            }
        }
    }
}

}  // namespace
