/*
 * Checks how the framework turns device readings into key presses. A test sets keyboard, mouse and
 * pad values in the double, calls refresh once per frame and then looks at the current and
 * previous records. A press is judged from both records, so the sequence of refreshes matters as
 * much as the values. Setup runs before each test, fills in the key and pad codes and empties both
 * records, which are static and would otherwise carry over.
 */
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
        // Comes before any use of a Key member, since this is where the codes are read from the
        // library's constants.
        Input::setup();
    }

    // One frame's refresh with the given keyboard state of the Return key.
    bool frameWithReturn(char state) {
        // Indexed by the library's constant while the question below uses the framework's code, so
        // the two must agree for a press to be seen.
        dxlib_double::settings.keys[dxlib_key_return] = state;
        Input::refresh();
        return Input::pressed(Key::Return);
    }
};

// Holds addresses, not values: the table can be built before setup has assigned the codes, and the
// comparison reads them afterwards.
struct KeySource {
    const char* member;
    const std::uint8_t* code;
    const std::int32_t* source;
};

// Every member with the export it is read from, written out apart from the
// framework's own key table so that a member read from the wrong export
// shows.
const KeySource kKeySources[] = {
    {"Digit0", &Key::Digit0, &dxlib_key_0},
    {"Digit1", &Key::Digit1, &dxlib_key_1},
    {"Digit2", &Key::Digit2, &dxlib_key_2},
    {"Digit3", &Key::Digit3, &dxlib_key_3},
    {"Digit4", &Key::Digit4, &dxlib_key_4},
    {"Digit5", &Key::Digit5, &dxlib_key_5},
    {"Digit6", &Key::Digit6, &dxlib_key_6},
    {"Digit7", &Key::Digit7, &dxlib_key_7},
    {"Digit8", &Key::Digit8, &dxlib_key_8},
    {"Digit9", &Key::Digit9, &dxlib_key_9},
    {"F1", &Key::F1, &dxlib_key_f1},
    {"F2", &Key::F2, &dxlib_key_f2},
    {"F3", &Key::F3, &dxlib_key_f3},
    {"F4", &Key::F4, &dxlib_key_f4},
    {"F5", &Key::F5, &dxlib_key_f5},
    {"F6", &Key::F6, &dxlib_key_f6},
    {"F7", &Key::F7, &dxlib_key_f7},
    {"F8", &Key::F8, &dxlib_key_f8},
    {"F9", &Key::F9, &dxlib_key_f9},
    {"F10", &Key::F10, &dxlib_key_f10},
    {"F11", &Key::F11, &dxlib_key_f11},
    {"F12", &Key::F12, &dxlib_key_f12},
    {"A", &Key::A, &dxlib_key_a},
    {"B", &Key::B, &dxlib_key_b},
    {"C", &Key::C, &dxlib_key_c},
    {"D", &Key::D, &dxlib_key_d},
    {"E", &Key::E, &dxlib_key_e},
    {"F", &Key::F, &dxlib_key_f},
    {"G", &Key::G, &dxlib_key_g},
    {"H", &Key::H, &dxlib_key_h},
    {"I", &Key::I, &dxlib_key_i},
    {"J", &Key::J, &dxlib_key_j},
    {"K", &Key::K, &dxlib_key_k},
    {"L", &Key::L, &dxlib_key_l},
    {"M", &Key::M, &dxlib_key_m},
    {"N", &Key::N, &dxlib_key_n},
    {"O", &Key::O, &dxlib_key_o},
    {"P", &Key::P, &dxlib_key_p},
    {"Q", &Key::Q, &dxlib_key_q},
    {"R", &Key::R, &dxlib_key_r},
    {"S", &Key::S, &dxlib_key_s},
    {"T", &Key::T, &dxlib_key_t},
    {"U", &Key::U, &dxlib_key_u},
    {"V", &Key::V, &dxlib_key_v},
    {"W", &Key::W, &dxlib_key_w},
    {"X", &Key::X, &dxlib_key_x},
    {"Y", &Key::Y, &dxlib_key_y},
    {"Z", &Key::Z, &dxlib_key_z},
    {"Numpad0", &Key::Numpad0, &dxlib_key_numpad_0},
    {"Numpad1", &Key::Numpad1, &dxlib_key_numpad_1},
    {"Numpad2", &Key::Numpad2, &dxlib_key_numpad_2},
    {"Numpad3", &Key::Numpad3, &dxlib_key_numpad_3},
    {"Numpad4", &Key::Numpad4, &dxlib_key_numpad_4},
    {"Numpad5", &Key::Numpad5, &dxlib_key_numpad_5},
    {"Numpad6", &Key::Numpad6, &dxlib_key_numpad_6},
    {"Numpad7", &Key::Numpad7, &dxlib_key_numpad_7},
    {"Numpad8", &Key::Numpad8, &dxlib_key_numpad_8},
    {"Numpad9", &Key::Numpad9, &dxlib_key_numpad_9},
    {"NumpadAdd", &Key::NumpadAdd, &dxlib_key_numpad_add},
    {"NumpadSubtract", &Key::NumpadSubtract, &dxlib_key_numpad_subtract},
    {"NumpadMultiply", &Key::NumpadMultiply, &dxlib_key_numpad_multiply},
    {"NumpadDivide", &Key::NumpadDivide, &dxlib_key_numpad_divide},
    {"NumpadEnter", &Key::NumpadEnter, &dxlib_key_numpad_enter},
    {"NumpadLock", &Key::NumpadLock, &dxlib_key_numpad_lock},
    {"NumpadDecimal", &Key::NumpadDecimal, &dxlib_key_numpad_decimal},
    {"Esc", &Key::Esc, &dxlib_key_esc},
    {"Back", &Key::Back, &dxlib_key_back},
    {"Space", &Key::Space, &dxlib_key_space},
    {"Return", &Key::Return, &dxlib_key_return},
    {"Tab", &Key::Tab, &dxlib_key_tab},
    {"LShift", &Key::LShift, &dxlib_key_lshift},
    {"RShift", &Key::RShift, &dxlib_key_rshift},
    {"LCtrl", &Key::LCtrl, &dxlib_key_lctrl},
    {"RCtrl", &Key::RCtrl, &dxlib_key_rctrl},
    {"Left", &Key::Left, &dxlib_key_left},
    {"Up", &Key::Up, &dxlib_key_up},
    {"Right", &Key::Right, &dxlib_key_right},
    {"Down", &Key::Down, &dxlib_key_down},
};

// Catches two members whose exports were swapped, which a check for distinct codes would miss.
TEST_F(InputTest, SetupReadsEachKeyCodeFromItsExport) {
    for (const KeySource& key : kKeySources) {
        EXPECT_EQ(*key.code, *key.source) << key.member;
    }
}

// Walks the framework's own table, so a key added there is covered here at once, but the count
// below and the list above then need the new key as well.
TEST_F(InputTest, EveryKeyGetsItsOwnCode) {
    std::set<int> codes;
    int keys = 0;
// Expanded once per table row: counts the row, collects its code and compares it with the export
// that the row names.
#define TOVRA_COLLECT_KEY(member, source) \
    ++keys;                               \
    codes.insert(Key::member);            \
    EXPECT_EQ(Key::member, dxlib_##source) << #member;
    TOVRA_KEY_TABLE(TOVRA_COLLECT_KEY)
#undef TOVRA_COLLECT_KEY
    EXPECT_EQ(keys, 78);
    // A set drops duplicates, so two keys with one code would leave fewer than 78.
    EXPECT_EQ(codes.size(), 78u);
    // No key may have the code 0, the value a static member holds before anything is assigned to
    // it.
    EXPECT_EQ(codes.count(0), 0u);
}

TEST_F(InputTest, PadTablesComeFromTheLibrary) {
    EXPECT_EQ(Input::padIds[0], dxlib_joypad_player1);
    // First and last entries of both tables, which shows a shifted start or a short end without
    // listing the twenty buttons.
    EXPECT_EQ(Input::padIds[3], dxlib_joypad_player4);
    EXPECT_EQ(Input::padButtons[0], dxlib_joypad_button_01);
    EXPECT_EQ(Input::padButtons[19], dxlib_joypad_button_20);
}

TEST_F(InputTest, SetupClearsBothSnapshots) {
    dxlib_double::settings.keys[dxlib_key_a] = 1;
    dxlib_double::settings.mouseX = 7;
    Input::refresh();
    // A second refresh, because each one fills only one of the two records; now both hold the key
    // and the mouse position that setup has to clear.
    Input::refresh();
    Input::setup();
    EXPECT_EQ(Input::currentState().keys[dxlib_key_a], 0);
    EXPECT_EQ(Input::previousState().keys[dxlib_key_a], 0);
    EXPECT_EQ(Input::currentState().mouseX, 0);
    EXPECT_EQ(Input::previousState().mouseX, 0);
}

// The button reads are left out because there are many of them. The pad count is asked for twice
// in one refresh, and both calls are part of the expected order.
TEST_F(InputTest, RefreshReadsTheDevicesInOrder) {
    dxlib_double::settings.joypadCount = 1;
    Input::refresh();
    const auto order = dxlib_double::names({"joypad_get_button"});
    EXPECT_EQ(order, (std::vector<std::string>{"mouse_get_point", "mouse_input_left", "mouse_input_middle",
                                               "mouse_input_right", "keyboard_get_all", "joypad_get_number",
                                               "joypad_get_number"}));
}

// The two records change roles and nothing is copied: the old current one becomes the previous
// one, and the new readings go into the other.
TEST_F(InputTest, RefreshSwapsTheTwoRecords) {
    const Tovra::InputState* before = &Input::currentState();
    dxlib_double::settings.mouseX = 11;
    dxlib_double::settings.mouseY = 22;
    dxlib_double::settings.mouseLeft = 1;
    // 0x101 becomes 1 in a byte-sized field.
    dxlib_double::settings.mouseMiddle = 0x101;  // only the low byte is kept
    dxlib_double::settings.mouseRight = 1;
    Input::refresh();

    // Compares addresses, since equal contents would not tell a swap from a copy.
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
    // After two refreshes the first record is current again, overwritten with 33, while 11 stays
    // in the other one.
    EXPECT_EQ(&Input::currentState(), before);
    EXPECT_EQ(Input::currentState().mouseX, 33);
    EXPECT_EQ(Input::previousState().mouseX, 11);
}

// A press needs the key down now and up in the previous record. From the second frame on the
// previous record has it down too.
TEST_F(InputTest, HeldKeyIsPressedInItsFirstFrameOnly) {
    EXPECT_TRUE(frameWithReturn(1));
    EXPECT_FALSE(frameWithReturn(1));
    EXPECT_FALSE(frameWithReturn(1));
}

// Setup left the previous record empty, so a key that was already down before the first refresh
// looks newly pressed.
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

// A byte that is merely nonzero, or has its lowest bit set as 0x81 has, is no press. The frame
// with 0 in between leaves the previous record released, so the last result depends on the value
// 0x81 alone.
TEST_F(InputTest, PressedNeedsExactlyOne) {
    EXPECT_FALSE(frameWithReturn(2));
    EXPECT_FALSE(frameWithReturn(0));
    EXPECT_FALSE(frameWithReturn(static_cast<char>(0x81)));
}

TEST_F(InputTest, PadsAreReadUpToFourByIdAndButton) {
    dxlib_double::settings.joypadCount = 6;
    // Only button 3 of the second pad is down.
    dxlib_double::settings.joypadButton = [](int pad, int mask) {
        // Answers with the mask itself, as a library returning the masked bits would, and not with
        // 1.
        return pad == dxlib_joypad_player2 && mask == dxlib_joypad_button_03 ? mask : 0;
    };
    Input::refresh();

    const auto reads = dxlib_double::callsNamed("joypad_get_button");
    // Each button of each pad, then pad 1's directions.
    ASSERT_EQ(reads.size(), 81u);
    // Four pads of twenty buttons make 80 reads at indexes 0 to 79, pad by pad, although six pads
    // are reported. The read at index 80 asks for pad 1's four directions in one mask.
    EXPECT_EQ(reads.front().args, (std::vector<int>{dxlib_joypad_player1, dxlib_joypad_button_01}));
    EXPECT_EQ(reads[79].args, (std::vector<int>{dxlib_joypad_player4, dxlib_joypad_button_20}));
    EXPECT_EQ(reads.back().args,
              (std::vector<int>{dxlib_joypad_player1, dxlib_joypad_button_up | dxlib_joypad_button_down |
                                                          dxlib_joypad_button_left | dxlib_joypad_button_right}));
    const Tovra::InputState& now = Input::currentState();
    for (int pad = 0; pad < 4; ++pad) {
        for (int button = 0; button < 20; ++button) {
            // Indexes start at 0, so the second pad's button 3 is [1][2]. It is stored as 1,
            // whatever bit the library returned.
            EXPECT_EQ(now.pads[pad][button], pad == 1 && button == 2 ? 1 : 0) << pad << " " << button;
        }
    }
}

// A refresh writes only the rows of pads that are present. The row of a pad that is gone keeps
// what that record held two refreshes ago, because the records alternate.
TEST_F(InputTest, PadThatWentAwayKeepsItsOldRow) {
    dxlib_double::settings.joypadCount = 2;
    dxlib_double::settings.joypadButton = [](int, int) { return 1; };
    Input::refresh();
    // Needed because the third refresh writes into the record that the first one filled; both must
    // have the button down for the old row to show.
    Input::refresh();  // both records have every button down
    dxlib_double::settings.joypadCount = 1;
    dxlib_double::settings.joypadButton = [](int, int) { return 0; };
    Input::refresh();
    EXPECT_EQ(Input::currentState().pads[0][0], 0);
    EXPECT_EQ(Input::currentState().pads[1][0], 1);
}

// Pads whose state is these bits, as dxlib_joypad_get_button masks them:
// pad 1's padOne, every other pad's others.
void holdPads(int padOne, int others = 0) {
    // Captures by value, since the function is called by later refreshes, after holdPads has
    // returned. A mask of several directions gets back the ones that are held.
    dxlib_double::settings.joypadButton = [padOne, others](int pad, int mask) {
        return (pad == dxlib_joypad_player1 ? padOne : others) & mask;
    };
}

// The keyboard in the double stays empty throughout, so a key that shows as down can only have
// come from the pad.
TEST_F(InputTest, PadOnePlaysAsTheArrowKeysAndReturn) {
    struct Case {
        const char* name;
        const std::int32_t& bit;
        const std::uint8_t& key;
    };
    // The entries refer to the key codes themselves, which the fixture's setup has assigned by the
    // time they are used.
    const Case cases[] = {
        {"up", dxlib_joypad_button_up, Key::Up},
        {"down", dxlib_joypad_button_down, Key::Down},
        {"left", dxlib_joypad_button_left, Key::Left},
        {"right", dxlib_joypad_button_right, Key::Right},
        {"first button", dxlib_joypad_button_01, Key::Return},
    };
    dxlib_double::settings.joypadCount = 2;
    for (const Case& held : cases) {
        SCOPED_TRACE(held.name);
        holdPads(held.bit);
        Input::refresh();
        EXPECT_TRUE(Input::pressed(held.key));
        for (const Case& other : cases) {
            // Compared by address to leave out the case being held; the four others must stay up,
            // so one direction may not set a second key.
            if (&other != &held) {
                EXPECT_EQ(Input::currentState().keys[other.key], 0) << other.name;
            }
        }
        // Letting go must clear the key in the next record, which also means the pad's state is
        // taken afresh in each frame.
        holdPads(0);
        Input::refresh();
        EXPECT_EQ(Input::currentState().keys[held.key], 0);
    }
}

TEST_F(InputTest, OtherPadsAndButtonsAreNoKeys) {
    dxlib_double::settings.joypadCount = 4;
    // Pad 1's buttons 2 and up, and everything of the other pads.
    holdPads(~(dxlib_joypad_button_01 | dxlib_joypad_button_up | dxlib_joypad_button_down | dxlib_joypad_button_left |
               dxlib_joypad_button_right),
             ~0);
    Input::refresh();
    for (std::uint8_t key : {Key::Up, Key::Down, Key::Left, Key::Right, Key::Return}) {
        // Converted to int because a std::uint8_t would be printed as a character.
        EXPECT_EQ(Input::currentState().keys[key], 0) << int(key);
    }
}

// The pad's first button and Return are one key: a press of either, or
// of both in one frame, is one press, and changing hands while it is held
// is none.
TEST_F(InputTest, ReturnAndTheFirstButtonPressOnceTogether) {
    // key is the keyboard's byte for Return and pad is the set of bits held on pad 1, both for the
    // same frame.
    struct Frame {
        char key;
        int pad;
        bool pressed;
    };
    // Frame 1 presses both. In frame 2 the button holds on alone and in frame 3 Return takes over,
    // so the shared key never goes up and no new press counts. Frame 4 releases it, and frames 5
    // and 7 then press it from the pad alone and from the keyboard alone.
    const Frame frames[] = {
        {1, dxlib_joypad_button_01, true},
        {0, dxlib_joypad_button_01, false},
        {1, 0, false},
        {0, 0, false},
        {0, dxlib_joypad_button_01, true},
        {0, 0, false},
        {1, 0, true},
    };
    dxlib_double::settings.joypadCount = 1;
    int number = 0;
    for (const Frame& frame : frames) {
        // Set before frameWithReturn, which does the refresh; afterwards it would take effect one
        // frame late.
        holdPads(frame.pad);
        EXPECT_EQ(frameWithReturn(frame.key), frame.pressed) << "frame " << ++number;
    }
}

TEST_F(InputTest, WithoutPadsThePadsStayZero) {
    // Two refreshes, so both records have been written once before they are checked.
    Input::refresh();
    Input::refresh();
    // Covers the combined read of pad 1's directions too: with no pad reported, the library is not
    // asked for buttons at all.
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
