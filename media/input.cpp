// The input family: keyboard, mouse and joypads, and the codes that name
// their keys and buttons.
#include <cstdint>

#include "export_constant.h"
#include "export_guard.h"
#include "platform/core/platform.h"

namespace core = tovra::platform::core;
namespace input = tovra::platform::input;
using tovra::media::guarded;

// Gives C callers the keyboard, mouse and joypads through functions that run their bodies inside
// guarded. They share the one input::Devices held by the core services. Keyboard and joypad calls
// pass through bringsUpDevices first and may end there, while mouse calls go straight to the mouse
// state. Pointer position and cursor visibility also involve the running session's window, which
// may be absent.
TOVRA_MEDIA_KEY_CONSTANTS(TOVRA_MEDIA_DEFINE_CONSTANT)
TOVRA_MEDIA_CTRL_CODE_CONSTANTS(TOVRA_MEDIA_DEFINE_CONSTANT)
TOVRA_MEDIA_JOYPAD_CONSTANTS(TOVRA_MEDIA_DEFINE_CONSTANT)

namespace {

input::Devices& devices() { return core::services().input; }

// Until the devices are up, a keyboard or joypad call brings them up and
// reports that in result instead of a reading.
bool bringsUpDevices(int& result) {
    // On false, result is left unwritten, so callers may read it only after true.
    if (devices().started()) return false;
    // The caller stops with start()'s value whether or not it succeeded, so this call never goes
    // on to a reading.
    result = devices().start();
    return true;
}

// Where the pointer lives: the running window and the screen drawn into it.
tovra::platform::video::Presenter* window() {
    core::Session* running = core::session();
    // The session keeps ownership. Null means no session, or one without a window.
    return running ? running->window.get() : nullptr;
}

input::ScreenSize screenSize() {
    const core::Session* running = core::session();
    return running ? input::ScreenSize{running->drawing.screen().width(), running->drawing.screen().height()}
                   : input::ScreenSize{};
}

// Folds the masked bits to 1 or 0: with buttons() at 6 and button at 4, the AND gives 4 and the
// result is 1.
int mouseButton(int button) { return (devices().mouse.buttons() & button) ? 1 : 0; }

}  // namespace

extern "C" {

int dxlib_keyboard_get_all(char* keys) {
    return guarded(__func__, -1, [&] {
        if (int result; bringsUpDevices(result)) return result;
        // Checked after the start, so even a first call with null brings the devices up.
        if (!keys) return -1;
        devices().keyboard.copyTo(keys);
        return 0;
    });
}

int dxlib_mouse_get_point(int* x, int* y) {
    return guarded(__func__, -1, [&] {
        const input::Point point = input::pointerOnScreen(devices().mouse, window(), screenSize());
        // Each pointer is tested by itself, so a caller may pass null for a coordinate it does not
        // need.
        if (x) *x = point.x;
        if (y) *y = point.y;
        return 0;
    });
}

int dxlib_mouse_set_point(int x, int y) {
    return guarded(__func__, -1, [&] {
        input::movePointerTo(devices().mouse, window(), screenSize(), {x, y});
        return 0;
    });
}

int dxlib_mouse_input_left(void) {
    return guarded(__func__, 0, [] { return mouseButton(input::Mouse::kLeft); });
}

int dxlib_mouse_input_right(void) {
    return guarded(__func__, 0, [] { return mouseButton(input::Mouse::kRight); });
}

int dxlib_mouse_input_middle(void) {
    return guarded(__func__, 0, [] { return mouseButton(input::Mouse::kMiddle); });
}

int dxlib_mouse_wheel(void) {
    return guarded(__func__, 0, [] { return devices().mouse.takeWheelNotches(); });
}

int dxlib_mouse_visible(int show) {
    return guarded(__func__, -1, [&] {
        // Applied at every init too.
        devices().mouse.setCursorVisible(show != 0);
        // Without a window, only the setting stored in the mouse changes.
        if (tovra::platform::video::Presenter* shown = window()) shown->showCursor(show != 0);
        return 0;
    });
}

int dxlib_joypad_get_number(void) {
    return guarded(__func__, -1, [] {
        if (int result; bringsUpDevices(result)) return result;
        return devices().joypads.count();
    });
}

int dxlib_joypad_get_button(int pad, int mask) {
    return guarded(__func__, 0, [&] {
        if (int result; bringsUpDevices(result)) return result;
        // Returns the matching bits themselves, not 0 or 1: state 0x21 with mask 0x30 gives 0x20.
        // A mask of -1 becomes 0xFFFFFFFF and keeps all 32 low bits.
        return static_cast<int>(devices().joypads.state(pad) & static_cast<std::uint32_t>(mask));
    });
}

int dxlib_joypad_shake_start(int pad, int power, int duration) {
    return guarded(__func__, -1, [&] {
        if (int result; bringsUpDevices(result)) return result;
        devices().joypads.rumble(pad, power, duration);
        return 0;
    });
}

int dxlib_joypad_shake_stop(int pad) {
    return guarded(__func__, -1, [&] {
        if (int result; bringsUpDevices(result)) return result;
        devices().joypads.stopRumble(pad);
        return 0;
    });
}

}  // extern "C"
