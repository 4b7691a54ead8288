// The input exports on the real library, driven headless by the input
// script: each frame is one dxlib_window_update, and what the script does in
// frame N is read right after that update.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <array>
#include <string>
#include <vector>

#include "tovra_media.h"
#include "window_fixture.h"

namespace {

// Indexes into the 256-byte state that dxlib_keyboard_get_all fills. kLeft is the arrow key's
// index there, while kLeftBit below is a joypad mask bit, so the two are not interchangeable.
constexpr int kReturn = 0x1C, kNumpadEnter = 0x9C, kA = 0x1E, kLeft = 0xCB;
// Joypad directions take the low four bits of the button mask and combine with |, so up and left
// together read 0x8 | 0x2 = 0xA. Button 1 follows at 0x10.
constexpr int kDown = 0x1, kLeftBit = 0x2, kRight = 0x4, kUp = 0x8;

class ScriptedInput : public tovra::test::WindowTest {
protected:
    // The script has to be chosen before init, since init already fails on a faulty one. A failed
    // ASSERT here only returns from start, so the test body carries on.
    void start(const std::string& script) {
        useScript(script);
        ASSERT_EQ(init(), 0);
    }
    // Runs the next frame's update; the frame number it was.
    int frame() {
        // EXPECT rather than ASSERT: gtest's fatal checks return without a value, which a method
        // returning int cannot do.
        EXPECT_EQ(dxlib_window_update(), 0);
        return ++frames_;
    }

    static std::array<char, 256> keys() {
        std::array<char, 256> state;
        // 7 is neither up (0) nor down (1), so a byte the call leaves unwritten fails an exact
        // comparison instead of passing as a key that is up.
        state.fill(7);
        EXPECT_EQ(dxlib_keyboard_get_all(state.data()), 0);
        return state;
    }
    static std::array<int, 2> point() {
        // Screen coordinates are clamped to 0 and above, so a -1 left in the result means that the
        // call never wrote it.
        std::array<int, 2> xy{-1, -1};
        EXPECT_EQ(dxlib_mouse_get_point(&xy[0], &xy[1]), 0);
        return xy;
    }

private:
    // Counts the updates of one test. gtest builds a new fixture for each test, but start does not
    // reset the count, so tests that run several scripts call dxlib_window_update themselves.
    int frames_ = 0;
};

using Xy = std::array<int, 2>;

// ---- Keyboard ----------------------------------------------------------------

TEST_F(ScriptedInput, AKeyHeldOverManyFramesReadsDownInEachOfThemAndUpAfter) {
    start("3 key return down\n10 key return up\n");
    for (int n = 1; n <= 12; ++n) {
        ASSERT_EQ(frame(), n);
        const std::array<char, 256> state = keys();
        // The whole table is checked, so an event that also set some other key's byte would fail
        // too.
        for (int code = 0; code < 256; ++code) {
            // An event shows in the read right after its own frame's update: down from frame 3 and
            // already up in frame 10, so the last frame held is 9.
            const bool held = code == kReturn && n >= 3 && n < 10;
            ASSERT_EQ(state[code], held ? 1 : 0) << "frame " << n << ", code " << code;
        }
    }
}

// What a reader that keeps the last frame's reading beside this one (the
// previous reading all 0 before the first frame) sees as presses: Return 0
// in the last reading and 1 in this one.
struct PressCase {
    const char* what;
    const char* script;
    // Frame numbers from 1, in rising order, at which the 0 to 1 change is expected.
    std::vector<int> pressedIn;
};

// A press needs a 0 read in the frame before. Released and pressed again within frame 4, the key
// reads 1 in frames 3 and 4, so no second press shows. Taps in frames 3 and 4 likewise read 1, 1
// and count once, while taps in 3 and 5 have frame 4's 0 between them and count twice.
const PressCase kPressCases[] = {
    {"held over many frames", "3 key return down\n10 key return up\n", {3}},
    {"held from the start", "1 key return down\n", {1}},
    {"released, pressed again the next frame", "1 key return down\n4 key return up\n5 key return down\n", {1, 5}},
    {"released and pressed again in one frame", "1 key return down\n4 key return up\n4 key return down\n", {1}},
    {"tapped within one frame", "3 key return down\n3 key return up\n", {3}},
    {"tapped within two frames running",
     "3 key return down\n3 key return up\n4 key return down\n4 key return up\n",
     {3}},
    {"tapped within one frame, two frames apart",
     "3 key return down\n3 key return up\n5 key return down\n5 key return up\n",
     {3, 5}},
};

TEST_F(ScriptedInput, PressesAsAFrameByFrameReaderSeesThem) {
    for (const PressCase& press : kPressCases) {
        SCOPED_TRACE(press.what);
        start(press.script);
        std::vector<int> pressedIn;
        // Starts at 0 for each case, so a key already down in frame 1 counts as a press there.
        char before = 0;
        for (int n = 1; n <= 12; ++n) {
            ASSERT_EQ(dxlib_window_update(), 0);
            const char now = keys()[kReturn];
            if (before == 0 && now == 1) pressedIn.push_back(n);
            before = now;
        }
        EXPECT_EQ(pressedIn, press.pressedIn);
        // Each case is a full run from init to exit, so the next start counts its script's frames
        // from 1 again.
        ASSERT_EQ(dxlib_window_exit(), 0);
    }
}

// Down and up within one frame: down in that frame's reads, up in the next.
int returnKey() {
    // A plain function so that TapCase can point to it; the fixture's keys() is protected and out
    // of its reach.
    std::array<char, 256> state{};
    EXPECT_EQ(dxlib_keyboard_get_all(state.data()), 0);
    return state[kReturn];
}
int leftButton() { return dxlib_mouse_input_left(); }
// get_button returns the masked bits, not 0 or 1, so the result is reduced to 1 or 0 to compare
// like the other readers.
int padButton2() { return dxlib_joypad_get_button(1, dxlib_joypad_button_02) != 0 ? 1 : 0; }
int padLeft() { return dxlib_joypad_get_button(1, kLeftBit) != 0 ? 1 : 0; }

struct TapCase {
    const char* what;
    const char* script;
    int (*read)();
};

// The pads connect in frame 1, well before the tap in frame 3. For the hat and the d-pad,
// direction "none" is the release.
const TapCase kTapCases[] = {
    {"a key", "3 key return down\n3 key return up\n", returnKey},
    {"a mouse button", "3 mouse-button left down\n3 mouse-button left up\n", leftButton},
    {"a joystick's button", "1 joypad-connect\n3 joypad-button 1 2 down\n3 joypad-button 1 2 up\n", padButton2},
    {"a joystick's hat", "1 joypad-connect\n3 joypad-direction 1 left\n3 joypad-direction 1 none\n", padLeft},
    {"a controller's button", "1 joypad-connect controller\n3 joypad-button 1 2 down\n3 joypad-button 1 2 up\n",
     padButton2},
    {"a controller's d-pad", "1 joypad-connect controller\n3 joypad-direction 1 left\n3 joypad-direction 1 none\n",
     padLeft},
};

TEST_F(ScriptedInput, ATapWithinOneFrameReadsDownInThatFrameAndUpInTheNext) {
    for (const TapCase& tap : kTapCases) {
        SCOPED_TRACE(tap.what);
        start(tap.script);
        // Frames 1 and 2 show that nothing reads early, frame 4 that the tap is gone, and frame 5
        // that it does not come back.
        for (int n = 1; n <= 5; ++n) {
            ASSERT_EQ(dxlib_window_update(), 0);
            EXPECT_EQ(tap.read(), n == 3 ? 1 : 0) << "frame " << n;
        }
        ASSERT_EQ(dxlib_window_exit(), 0);
    }
}

// The two indexes differ only by 0x80 (0x1C and 0x9C), so dropping the high bit would merge the
// keys. Releasing Return in frame 3 while Enter stays down shows that each has its own byte.
TEST_F(ScriptedInput, ReturnAndTheKeypadsEnterAreDifferentKeys) {
    start("1 key return down\n2 key numpad_enter down\n3 key return up\n");
    frame();
    EXPECT_EQ(keys()[kReturn], 1);
    EXPECT_EQ(keys()[kNumpadEnter], 0);
    frame();
    EXPECT_EQ(keys()[kNumpadEnter], 1);
    frame();
    EXPECT_EQ(keys()[kReturn], 0);
    EXPECT_EQ(keys()[kNumpadEnter], 1);
}

TEST_F(ScriptedInput, LosingTheFocusLetsGoOfHeldKeys) {
    // No key up is scripted, so the zeros in frame 3 can only come from the loss of focus. The
    // reads in frame 2 first show that both keys outlast the frame they went down in.
    start("1 key a down\n1 key left down\n3 focus-lost\n");
    frame();
    frame();
    EXPECT_EQ(keys()[kA], 1);
    EXPECT_EQ(keys()[kLeft], 1);
    frame();
    EXPECT_EQ(keys()[kA], 0);
    EXPECT_EQ(keys()[kLeft], 0);
}

TEST_F(ScriptedInput, BeforeInitTheKeyboardIsSetUpAndTheBufferLeftAlone) {
    std::array<char, 256> untouched;
    untouched.fill(0x55);
    std::array<char, 256> state = untouched;
    // The call returns 0 although it writes nothing, so a caller cannot tell from the result that
    // its buffer was filled and has to initialise it first.
    EXPECT_EQ(dxlib_keyboard_get_all(state.data()), 0);
    EXPECT_EQ(state, untouched);
    // Once set up, calls read: nothing is held.
    EXPECT_EQ(dxlib_keyboard_get_all(state.data()), 0);
    EXPECT_EQ(state, (std::array<char, 256>{}));
}

// The platform comes up again from nothing: no key, pad or script frame of
// the last run survives its exit.
TEST_F(ScriptedInput, AnotherInitStartsFromAFreshState) {
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        start("1 key return down\n1 joypad-connect\n1 mouse 100 100\n");
        // Init alone applies none of frame 1's events; they arrive with the first update. In the
        // second run these zeros also show that the key, pad and pointer of the first run are
        // gone.
        EXPECT_EQ(keys()[kReturn], 0);
        EXPECT_EQ(dxlib_joypad_get_number(), 0);
        EXPECT_EQ(point(), (Xy{0, 0}));
        EXPECT_EQ(dxlib_window_update(), 0);
        EXPECT_EQ(keys()[kReturn], 1);
        EXPECT_EQ(dxlib_joypad_get_number(), 1);
        EXPECT_EQ(point(), (Xy{100, 100}));
        ASSERT_EQ(dxlib_window_exit(), 0);
    }
}

// ---- Full-screen keys --------------------------------------------------------

constexpr int kF11 = 0x57;

// Alt+Return and F11 switch the window (headless: nothing at all) and never
// read down, neither held over frames nor tapped within one, which the
// latch would keep for a frame; a Return that makes no switch stays the
// program's.
struct SwitchCase {
    const char* what;
    const char* script;
    const char* keysVariable;  // TOVRA_MEDIA_FULLSCREEN_KEYS; null: unset
    // Frames, from 1, in which each key reads down; empty means that it never does.
    std::vector<int> returnDownIn, f11DownIn;
};

// What counts is whether Alt is down at the moment Return goes down. With Alt up again in frame 3,
// the Return of frame 4 reads as usual. A Return held since frame 2 is not taken away when Alt
// joins it in frame 3, so it reads down in 2, 3 and 4. With the variable at "0", both keys reach
// the program.
const SwitchCase kSwitchCases[] = {
    {"Alt+Return held", "2 key lalt down\n3 key return down\n5 key return up\n6 key lalt up\n", nullptr, {}, {}},
    {"Alt+Return tapped within one frame",
     "2 key lalt down\n3 key return down\n3 key return up\n3 key lalt up\n",
     nullptr,
     {},
     {}},
    {"the right Alt and Return",
     "2 key ralt down\n3 key return down\n4 key return up\n4 key ralt up\n",
     nullptr,
     {},
     {}},
    {"F11 held", "2 key f11 down\n5 key f11 up\n", nullptr, {}, {}},
    {"F11 tapped within one frame", "3 key f11 down\n3 key f11 up\n", nullptr, {}, {}},
    {"Return after Alt was let go of",
     "2 key lalt down\n3 key lalt up\n4 key return down\n4 key return up\n",
     nullptr,
     {4},
     {}},
    {"Return held since before Alt",
     "2 key return down\n3 key lalt down\n5 key return up\n6 key lalt up\n",
     nullptr,
     {2, 3, 4},
     {}},
    {"the keys off",
     "2 key lalt down\n3 key return down\n3 key return up\n4 key f11 down\n5 key f11 up\n",
     "0",
     {3},
     {4}},
};

TEST_F(ScriptedInput, TheFullScreenKeysNeverReadDown) {
    for (const SwitchCase& keysCase : kSwitchCases) {
        SCOPED_TRACE(keysCase.what);
        // Set ahead of init and removed after exit, so the value holds for the whole run and does
        // not carry over into the next case.
        if (keysCase.keysVariable) setenv("TOVRA_MEDIA_FULLSCREEN_KEYS", keysCase.keysVariable, 1);
        start(keysCase.script);
        std::vector<int> returnDownIn, f11DownIn;
        // The last event of any case is in frame 6; frame 7 shows that nothing turns up late.
        for (int n = 1; n <= 7; ++n) {
            ASSERT_EQ(dxlib_window_update(), 0);
            const std::array<char, 256> state = keys();
            if (state[kReturn]) returnDownIn.push_back(n);
            if (state[kF11]) f11DownIn.push_back(n);
        }
        EXPECT_EQ(returnDownIn, keysCase.returnDownIn);
        EXPECT_EQ(f11DownIn, keysCase.f11DownIn);
        ASSERT_EQ(dxlib_window_exit(), 0);
        unsetenv("TOVRA_MEDIA_FULLSCREEN_KEYS");
    }
}

// ---- Mouse -------------------------------------------------------------------

TEST_F(ScriptedInput, TheCentreOfAWindowTwiceTheSizeIsTheCentreOfTheScreen) {
    // The window is twice the 800 by 600 screen in both directions, so positions are halved: 800,
    // 600 gives 400, 300. 1599 / 2 is 799.5 and rounds down to 799, the last column.
    start("1 window-size 1600 1200\n1 mouse 800 600\n2 mouse 1599 0\n");
    frame();
    EXPECT_EQ(point(), (Xy{400, 300}));
    frame();
    EXPECT_EQ(point(), (Xy{799, 0}));
}

TEST_F(ScriptedInput, APointerOverTheLetterboxBarsClampsToTheScreensEdge) {
    // 1000 by 600: the screen fills 100..899, bars on either side.
    start("1 window-size 1000 600\n1 mouse 50 300\n2 mouse 990 599\n3 mouse 500 300\n");
    // The scale is 1 here, so only the left bar's 100 pixels come off: 50 gives -50, clamped to 0;
    // 990 gives 890, clamped to 799; 500 gives 400.
    frame();
    EXPECT_EQ(point(), (Xy{0, 300}));
    frame();
    EXPECT_EQ(point(), (Xy{799, 599}));
    frame();
    EXPECT_EQ(point(), (Xy{400, 300}));
}

TEST_F(ScriptedInput, MovingThePointerClampsAndReadsBackInScreenPixels) {
    start("1 window-size 1600 1200\n");
    frame();
    // The arguments are screen pixels, not window pixels. Without the conversion to this
    // double-size window, 400, 300 would read back as 200, 150.
    EXPECT_EQ(dxlib_mouse_set_point(400, 300), 0);
    EXPECT_EQ(point(), (Xy{400, 300}));
    EXPECT_EQ(dxlib_mouse_set_point(-10, 9999), 0);
    EXPECT_EQ(point(), (Xy{0, 599}));
    int x = -1;
    // Either coordinate can be skipped: a null y is accepted and x is still written, here the 0
    // left by the clamped move above.
    EXPECT_EQ(dxlib_mouse_get_point(&x, nullptr), 0);
    EXPECT_EQ(x, 0);
}

TEST_F(ScriptedInput, MouseButtonsReadOneWhileDown) {
    start(
        "1 mouse-button left down\n2 mouse-button right down\n3 mouse-button left up\n"
        "4 mouse-button middle down\n5 mouse-button right up\n5 mouse-button middle up\n");
    // One row per frame, as left, right, middle. The loop runs exactly one update per row, so row
    // order has to follow the script's frames.
    const std::vector<std::array<int, 3>> expected = {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 1, 1}, {0, 0, 0}};
    for (const auto& buttons : expected) {
        const int n = frame();
        EXPECT_EQ(dxlib_mouse_input_left(), buttons[0]) << "frame " << n;
        EXPECT_EQ(dxlib_mouse_input_right(), buttons[1]) << "frame " << n;
        EXPECT_EQ(dxlib_mouse_input_middle(), buttons[2]) << "frame " << n;
    }
}

TEST_F(ScriptedInput, WheelNotchesAreReadOnceAndHalfNotchesCarry) {
    // A read takes the whole notches and leaves the fraction. 0.5 reads 0, the next 0.5 makes 1
    // and reads 1, then -1.5 reads -1 and leaves -0.5, which the last 0.5 brings to 0. Rounding is
    // towards zero; rounding down would give -2 in frame 5.
    start("1 wheel 1\n3 wheel 0.5\n4 wheel 0.5\n5 wheel -1.5\n6 wheel 0.5\n");
    frame();
    EXPECT_EQ(dxlib_mouse_wheel(), 1);
    // The first read used the notch up, so a second read in the same frame finds nothing.
    EXPECT_EQ(dxlib_mouse_wheel(), 0);
    frame();
    EXPECT_EQ(dxlib_mouse_wheel(), 0);
    frame();
    EXPECT_EQ(dxlib_mouse_wheel(), 0);  // half a notch so far
    frame();
    EXPECT_EQ(dxlib_mouse_wheel(), 1);
    frame();
    EXPECT_EQ(dxlib_mouse_wheel(), -1);  // half a notch back still to come
    frame();
    EXPECT_EQ(dxlib_mouse_wheel(), 0);  // cancelled
}

// ---- Joypads -----------------------------------------------------------------

TEST_F(ScriptedInput, WithoutJoypadsTheCountAndEveryButtonReadZero) {
    start("");
    frame();
    EXPECT_EQ(dxlib_joypad_get_number(), 0);
    // Pads beyond the count read 0 rather than an error value, so a caller can poll a fixed set of
    // pad numbers. The mask -1 has every bit set and asks for all buttons and directions at once.
    for (int pad = 1; pad <= 4; ++pad) {
        EXPECT_EQ(dxlib_joypad_get_button(pad, -1), 0) << "pad " << pad;
        EXPECT_EQ(dxlib_joypad_get_button(pad, dxlib_joypad_button_01), 0) << "pad " << pad;
    }
}

TEST_F(ScriptedInput, AHeldButtonReadsUnderItsOwnMaskOnly) {
    start("1 joypad-connect\n2 joypad-button 1 1 down\n5 joypad-button 1 1 up\n");
    frame();
    EXPECT_EQ(dxlib_joypad_get_number(), 1);
    EXPECT_EQ(dxlib_joypad_get_button(1, 0x10), 0);
    for (int n = 2; n <= 4; ++n) {
        frame();
        // Only non-zero is checked, which is also how a caller should test a mask, rather than
        // comparing with 1.
        EXPECT_NE(dxlib_joypad_get_button(1, 0x10), 0) << "frame " << n;
        EXPECT_EQ(dxlib_joypad_get_button(1, 0x20), 0) << "frame " << n;
        EXPECT_EQ(dxlib_joypad_get_button(2, 0x10), 0) << "frame " << n;
    }
    frame();
    EXPECT_EQ(dxlib_joypad_get_button(1, -1), 0);
}

// A plain joystick's directions come from its hat, a controller's from its
// d-pad; both are read the same.
TEST_F(ScriptedInput, DirectionsOfJoysticksAndControllers) {
    // Pads are numbered in the order they connect, so the plain joystick is pad 1 and the
    // controller pad 2, even within one frame.
    start(
        "1 joypad-connect\n1 joypad-connect controller\n"
        "2 joypad-direction 1 up,left\n2 joypad-direction 2 down,right\n2 joypad-button 2 20 down\n"
        "3 joypad-direction 1 none\n3 joypad-button 2 2 down\n");
    frame();
    ASSERT_EQ(dxlib_joypad_get_number(), 2);
    frame();
    EXPECT_EQ(dxlib_joypad_get_button(1, -1), kUp | kLeftBit);
    // The script accepts button 20, but on a controller it adds no bit to the reading.
    EXPECT_EQ(dxlib_joypad_get_button(2, -1), kDown | kRight);  // a controller has no button 20
    frame();
    EXPECT_EQ(dxlib_joypad_get_button(1, -1), 0);
    // Only pad 1 was sent "none", so pad 2's directions from frame 2 are still held and the new
    // button joins them.
    EXPECT_EQ(dxlib_joypad_get_button(2, -1), kDown | kRight | dxlib_joypad_button_02);
}

// Pads 1 to the count are always the ones connected, so a reader that loops
// up to the count never misses a pad that stayed.
TEST_F(ScriptedInput, WhenPadOneGoesAwayPadTwoBecomesPadOneAndPadTwoReadsZero) {
    start(
        "1 joypad-connect\n1 joypad-connect\n2 joypad-button 1 3 down\n2 joypad-button 2 4 down\n"
        "3 joypad-disconnect 1\n4 joypad-connect\n");
    frame();
    frame();
    EXPECT_EQ(dxlib_joypad_get_button(1, -1), dxlib_joypad_button_03);
    EXPECT_EQ(dxlib_joypad_get_button(2, -1), dxlib_joypad_button_04);
    frame();
    EXPECT_EQ(dxlib_joypad_get_number(), 1);
    // The numbers close up and the held state moves with the device: button 4, pressed on pad 2,
    // now reads under pad 1.
    EXPECT_EQ(dxlib_joypad_get_button(1, -1), dxlib_joypad_button_04);
    EXPECT_EQ(dxlib_joypad_get_button(2, -1), 0);
    frame();
    // The newcomer goes to the end of the list as pad 2 and does not take back the number 1 that
    // was freed.
    EXPECT_EQ(dxlib_joypad_get_number(), 2);
    EXPECT_EQ(dxlib_joypad_get_button(1, -1), dxlib_joypad_button_04);
    EXPECT_EQ(dxlib_joypad_get_button(2, -1), 0);  // a new pad, nothing held
}

TEST_F(ScriptedInput, ShakingAnyPadReturnsZero) {
    start("1 joypad-connect\n");
    frame();
    EXPECT_EQ(dxlib_joypad_shake_start(1, 500, 100), 0);
    EXPECT_EQ(dxlib_joypad_shake_start(1, -1, 100), 0);
    // Pads that are not connected return 0 as well, so the result does not tell whether anything
    // shook.
    EXPECT_EQ(dxlib_joypad_shake_start(3, 500, 100), 0);
    EXPECT_EQ(dxlib_joypad_shake_stop(1), 0);
    EXPECT_EQ(dxlib_joypad_shake_stop(9), 0);
}

// ---- Script faults -------------------------------------------------------------

TEST_F(ScriptedInput, ABadArgumentFailsInitNamingTheFileAndLine) {
    // Each entry starts with a known verb and spoils only its arguments: missing, surplus,
    // malformed or out of range. Button 21 is just past the highest accepted, 20. "inf" has its
    // own entry because the standard number parsers accept it. Opposite directions together are
    // refused, as is a trailing comma.
    const char* const faults[] = {
        "mouse 10",
        "mouse 10 ten",
        "mouse-button",
        "mouse-button left",
        "mouse-button back down",
        "mouse-button left pressed",
        "wheel",
        "wheel lots",
        "wheel inf",
        "window-size 0 600",
        "window-size 800",
        "focus-lost now",
        "joypad-connect gamepad",
        "joypad-disconnect 0",
        "joypad-disconnect 5",
        "joypad-button 1 0 down",
        "joypad-button 1 21 down",
        "joypad-button 1 1 held",
        "joypad-direction 1",
        "joypad-direction 1 up,down",
        "joypad-direction 1 left,right",
        "joypad-direction 1 up,",
        "joypad-direction 1 sideways",
    };
    for (const char* fault : faults) {
        SCOPED_TRACE(fault);
        const std::string path = useScript(std::string("# a comment\n2 ") + fault + "\n");
        // Captured around init alone. The capture has to be ended by GetCapturedStderr before the
        // next pass can start another.
        testing::internal::CaptureStderr();
        EXPECT_EQ(init(), -1);
        const std::string message = testing::internal::GetCapturedStderr();
        // The text up to the first space. For "wheel", which has none, find returns npos and
        // substr yields the whole string.
        const std::string verb = std::string(fault).substr(0, std::string(fault).find(' '));
        EXPECT_NE(message.find(path + ":2: " + verb + ": "), std::string::npos) << message;
        // A verb the parser did not know would fail init as well; this shows that the verb was
        // recognised and its argument refused.
        EXPECT_EQ(message.find("unknown verb"), std::string::npos) << message;
        // Called even though init failed, to clear up before the next script; its result is
        // deliberately not checked.
        dxlib_window_exit();
    }
}

}  // namespace
