// The keyboard beneath the exports: which physical key lands on which code,
// and how the state follows the key events of the pump.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "platform/input/devices.h"
#include "platform/input/sdl/events.h"
#include "platform/input/sdl/keys.h"
#include "tovra_media.h"

namespace input = tovra::platform::input;

namespace {

// The devices the key events go to, as the platform's own do.
input::Devices& devices() {
    static input::Devices instance;
    return instance;
}

struct Mapping {
    SDL_Scancode scancode;
    int code;
};

// Keys whose codes are easy to get wrong: the 0xE0 pairs of keys that share
// a set-1 code, and the keys of Japanese keyboards.
constexpr Mapping kMappings[] = {
    {SDL_SCANCODE_RETURN, 0x1C},         {SDL_SCANCODE_KP_ENTER, 0x9C},
    {SDL_SCANCODE_LCTRL, 0x1D},          {SDL_SCANCODE_RCTRL, 0x9D},
    {SDL_SCANCODE_LALT, 0x38},           {SDL_SCANCODE_RALT, 0xB8},
    {SDL_SCANCODE_SLASH, 0x35},          {SDL_SCANCODE_KP_DIVIDE, 0xB5},
    {SDL_SCANCODE_KP_8, 0x48},           {SDL_SCANCODE_UP, 0xC8},
    {SDL_SCANCODE_KP_4, 0x4B},           {SDL_SCANCODE_LEFT, 0xCB},
    {SDL_SCANCODE_KP_6, 0x4D},           {SDL_SCANCODE_RIGHT, 0xCD},
    {SDL_SCANCODE_KP_2, 0x50},           {SDL_SCANCODE_DOWN, 0xD0},
    {SDL_SCANCODE_KP_PERIOD, 0x53},      {SDL_SCANCODE_DELETE, 0xD3},
    {SDL_SCANCODE_KP_MULTIPLY, 0x37},    {SDL_SCANCODE_PRINTSCREEN, 0xB7},
    {SDL_SCANCODE_NUMLOCKCLEAR, 0x45},   {SDL_SCANCODE_PAUSE, 0xC5},
    {SDL_SCANCODE_BACKSPACE, 0x0E},      {SDL_SCANCODE_F11, 0x57},
    {SDL_SCANCODE_INTERNATIONAL2, 0x70}, {SDL_SCANCODE_INTERNATIONAL4, 0x79},
    {SDL_SCANCODE_INTERNATIONAL5, 0x7B}, {SDL_SCANCODE_INTERNATIONAL3, 0x7D},
    {SDL_SCANCODE_LANG5, 0x94},          {SDL_SCANCODE_AUDIOPREV, 0x90},
    {SDL_SCANCODE_EQUALS, 0x0D},         {SDL_SCANCODE_GRAVE, 0x29},
};

TEST(KeyCodes, PhysicalKeysLandOnTheirSetOneCodes) {
    for (const Mapping& mapping : kMappings) {
        SCOPED_TRACE(SDL_GetScancodeName(mapping.scancode));
        EXPECT_EQ(input::sdl::keyCodeForScancode(mapping.scancode), mapping.code);
    }
}

TEST(KeyCodes, KeysWithoutACodeAndOutOfRangeScancodesGiveZero) {
    EXPECT_EQ(input::sdl::keyCodeForScancode(SDL_SCANCODE_UNKNOWN), 0);
    EXPECT_EQ(input::sdl::keyCodeForScancode(SDL_SCANCODE_LANG1), 0);
    EXPECT_EQ(input::sdl::keyCodeForScancode(-1), 0);
    EXPECT_EQ(input::sdl::keyCodeForScancode(SDL_NUM_SCANCODES), 0);
    EXPECT_EQ(input::sdl::scancodeForKeyCode(0), SDL_SCANCODE_UNKNOWN);
    EXPECT_EQ(input::sdl::scancodeForKeyCode(0x300), SDL_SCANCODE_UNKNOWN);
}

struct KeyExport {
    const char* name;
    int code;
};
#define TOVRA_KEY_EXPORT(name, NAME, value) {#name, value},
constexpr KeyExport kKeyExports[] = {TOVRA_MEDIA_KEY_CONSTANTS(TOVRA_KEY_EXPORT)};
#undef TOVRA_KEY_EXPORT

// Every key the library names can be pressed (the script injects keys this
// way) and reads back under its own code; At and Colon have no PC key.
TEST(KeyCodes, EveryNamedKeyHasAScancodeThatReadsBackUnderItsCode) {
    for (const KeyExport& key : kKeyExports) {
        SCOPED_TRACE(key.name);
        const int scancode = input::sdl::scancodeForKeyCode(key.code);
        if (key.code == 0x91 || key.code == 0x92) {
            EXPECT_EQ(scancode, SDL_SCANCODE_UNKNOWN);
            continue;
        }
        ASSERT_NE(scancode, SDL_SCANCODE_UNKNOWN);
        EXPECT_EQ(input::sdl::keyCodeForScancode(scancode), key.code);
    }
}

class KeyboardState : public ::testing::Test {
protected:
    void SetUp() override { devices().keyboard.releaseAll(); }
    void TearDown() override { devices().keyboard.releaseAll(); }

    static void handleKey(SDL_Scancode scancode, bool down, bool repeat = false) {
        SDL_Event event{};
        event.key.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.key.repeat = repeat ? 1 : 0;
        event.key.keysym.scancode = scancode;
        input::sdl::handleEvent(devices(), event);
    }
    // A key event as the one event of an update.
    static void key(SDL_Scancode scancode, bool down, bool repeat = false) {
        devices().startUpdate();
        handleKey(scancode, down, repeat);
        devices().endUpdate();
    }

    // The 256 bytes as the export fills them, with every code other than the
    // expected ones checked to be 0.
    static void expectOnlyDown(std::initializer_list<int> codes) {
        std::array<char, 256> keys;
        keys.fill(7);
        devices().keyboard.copyTo(keys.data());
        for (int code = 0; code < 256; ++code) {
            const bool expected = std::find(codes.begin(), codes.end(), code) != codes.end();
            EXPECT_EQ(keys[code], expected ? 1 : 0) << "code 0x" << std::hex << code;
        }
    }
};

TEST_F(KeyboardState, HeldKeysReadOneUntilReleased) {
    key(SDL_SCANCODE_RETURN, true);
    expectOnlyDown({0x1C});
    key(SDL_SCANCODE_RETURN, true, true);  // auto-repeat
    key(SDL_SCANCODE_LEFT, true);
    expectOnlyDown({0x1C, 0xCB});
    key(SDL_SCANCODE_RETURN, false);
    expectOnlyDown({0xCB});
    key(SDL_SCANCODE_LEFT, false);
    expectOnlyDown({});
}

// Down and up again within one update's events: down through that update's
// reads, up from the next. Pumped between two updates (by a wait within a
// frame, after the reads), down through the next update's reads as well.
TEST_F(KeyboardState, ATapShorterThanAnUpdateReadsDownThroughTheReadsOfOneUpdate) {
    const auto tap = [](SDL_Scancode scancode) {
        handleKey(scancode, true);
        handleKey(scancode, false);
    };
    const auto emptyUpdate = [] {
        devices().startUpdate();
        devices().endUpdate();
    };
    devices().startUpdate();
    tap(SDL_SCANCODE_RETURN);
    devices().endUpdate();
    expectOnlyDown({0x1C});
    emptyUpdate();
    expectOnlyDown({});

    tap(SDL_SCANCODE_A);
    expectOnlyDown({0x1E});
    emptyUpdate();
    expectOnlyDown({0x1E});
    // Tapped again after an update read it: that tap too reads down through
    // the next update.
    tap(SDL_SCANCODE_A);
    emptyUpdate();
    expectOnlyDown({0x1E});
    emptyUpdate();
    expectOnlyDown({});
}

TEST_F(KeyboardState, KeypadEnterIsNotReturn) {
    key(SDL_SCANCODE_KP_ENTER, true);
    expectOnlyDown({0x9C});
}

TEST_F(KeyboardState, KeysWithoutACodeChangeNothing) {
    key(SDL_SCANCODE_LANG1, true);
    key(SDL_SCANCODE_UNKNOWN, true);
    expectOnlyDown({});
}

TEST_F(KeyboardState, LosingTheFocusLetsGoOfEveryKey) {
    key(SDL_SCANCODE_UP, true);
    key(SDL_SCANCODE_A, true);
    SDL_Event event{};
    event.window.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    input::sdl::handleEvent(devices(), event);
    expectOnlyDown({0xC8, 0x1E});
    event.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    input::sdl::handleEvent(devices(), event);
    expectOnlyDown({});
}

}  // namespace
