#include "framework/Input.h"

#include <tovra_media.h>

#include <utility>

namespace Tovra {

const std::int32_t Input::padIds[4] = {dxlib_joypad_player1, dxlib_joypad_player2, dxlib_joypad_player3,
                                       dxlib_joypad_player4};

const std::int32_t Input::padButtons[20] = {
    dxlib_joypad_button_01, dxlib_joypad_button_02, dxlib_joypad_button_03, dxlib_joypad_button_04,
    dxlib_joypad_button_05, dxlib_joypad_button_06, dxlib_joypad_button_07, dxlib_joypad_button_08,
    dxlib_joypad_button_09, dxlib_joypad_button_10, dxlib_joypad_button_11, dxlib_joypad_button_12,
    dxlib_joypad_button_13, dxlib_joypad_button_14, dxlib_joypad_button_15, dxlib_joypad_button_16,
    dxlib_joypad_button_17, dxlib_joypad_button_18, dxlib_joypad_button_19, dxlib_joypad_button_20,
};

namespace {

// The two snapshots swap roles by pointer, so a frame copies nothing.
InputState recordA;
InputState recordB;
InputState* current = &recordB;
InputState* previous = &recordA;

constexpr int maxPads = 4;
constexpr int buttonsPerPad = 20;

std::uint8_t lowByte(int value) { return static_cast<std::uint8_t>(value & 0xFF); }

// A pad's directions, each with the key it plays as.
struct PadDirection {
    const std::int32_t& bit;
    const std::uint8_t& key;
};
const PadDirection padDirections[] = {
    {dxlib_joypad_button_up, Key::Up},
    {dxlib_joypad_button_down, Key::Down},
    {dxlib_joypad_button_left, Key::Left},
    {dxlib_joypad_button_right, Key::Right},
};

// The key reads down while the pad holds it; a key down already keeps its reading.
void holdKey(InputState& state, std::uint8_t key, bool down) {
    if (down && state.keys[key] == 0) {
        state.keys[key] = 1;
    }
}

// Pad 1 as the arrow keys and Return, from its row just read.
void readFirstPadAsKeys(InputState& state) {
    const int directions =
        dxlib_joypad_get_button(Input::padIds[0], dxlib_joypad_button_up | dxlib_joypad_button_down |
                                                      dxlib_joypad_button_left | dxlib_joypad_button_right);
    for (const PadDirection& direction : padDirections) {
        holdKey(state, direction.key, (directions & direction.bit) != 0);
    }
    holdKey(state, Key::Return, state.pads[0][0] != 0);
}

}  // namespace

void Input::setup() {
    recordA = InputState();
    recordB = InputState();
    previous = &recordA;
    current = &recordB;
#define TOVRA_FILL_KEY(member, source) Key::member = lowByte(dxlib_##source);
    TOVRA_KEY_TABLE(TOVRA_FILL_KEY)
#undef TOVRA_FILL_KEY
}

void Input::refresh() {
    std::swap(current, previous);
    dxlib_mouse_get_point(&current->mouseX, &current->mouseY);
    current->mouseLeft = lowByte(dxlib_mouse_input_left());
    current->mouseMiddle = lowByte(dxlib_mouse_input_middle());
    current->mouseRight = lowByte(dxlib_mouse_input_right());
    dxlib_keyboard_get_all(reinterpret_cast<char*>(current->keys));
    // Rows from the count on are not read: after a pad went away, the row
    // that fell out of the count keeps what it last held.
    int padsRead = 0;
    for (; padsRead < maxPads && padsRead < dxlib_joypad_get_number(); ++padsRead) {
        for (int button = 0; button < buttonsPerPad; ++button) {
            current->pads[padsRead][button] =
                dxlib_joypad_get_button(padIds[padsRead], padButtons[button]) != 0 ? 1 : 0;
        }
    }
    if (padsRead > 0) {
        readFirstPadAsKeys(*current);
    }
}

bool Input::pressed(std::uint8_t code) { return previous->keys[code] == 0 && current->keys[code] == 1; }

const InputState& Input::currentState() { return *current; }

const InputState& Input::previousState() { return *previous; }

}  // namespace Tovra
