// The input family: keyboard, mouse and joypads, and the codes that name
// their keys and buttons.
#include <cstdint>

#include "export_constant.h"
#include "platform/input/input_device.h"
#include "platform/input/keyboard.h"
#include "platform/input/mouse.h"
#include "platform/input/sdl/joypads.h"

namespace input = tovra::platform::input;

TOVRA_MEDIA_KEY_CONSTANTS(TOVRA_MEDIA_DEFINE_CONSTANT)
TOVRA_MEDIA_CTRL_CODE_CONSTANTS(TOVRA_MEDIA_DEFINE_CONSTANT)
TOVRA_MEDIA_JOYPAD_CONSTANTS(TOVRA_MEDIA_DEFINE_CONSTANT)

namespace {

// Until the devices are up, a keyboard or joypad call brings them up and
// reports that in result instead of a reading.
bool bringsUpDevices(int& result) {
    if (input::started()) return false;
    result = input::start();
    return true;
}

}  // namespace

extern "C" {

int dxlib_keyboard_get_all(char* keys) {
    if (int result; bringsUpDevices(result)) return result;
    if (!keys) return -1;
    input::keyboard().copyTo(keys);
    return 0;
}

int dxlib_mouse_get_point(int* x, int* y) {
    const input::Point point = input::pointerOnScreen();
    if (x) *x = point.x;
    if (y) *y = point.y;
    return 0;
}

int dxlib_mouse_set_point(int x, int y) {
    input::movePointerTo({x, y});
    return 0;
}

int dxlib_mouse_input_left(void) { return (input::mouse().buttons() & input::Mouse::kLeft) ? 1 : 0; }
int dxlib_mouse_input_right(void) { return (input::mouse().buttons() & input::Mouse::kRight) ? 1 : 0; }
int dxlib_mouse_input_middle(void) { return (input::mouse().buttons() & input::Mouse::kMiddle) ? 1 : 0; }

int dxlib_mouse_wheel(void) { return input::mouse().takeWheelNotches(); }

int dxlib_mouse_visible(int show) {
    input::showCursor(show != 0);
    return 0;
}

int dxlib_joypad_get_number(void) {
    if (int result; bringsUpDevices(result)) return result;
    return input::joypads().count();
}

int dxlib_joypad_get_button(int pad, int mask) {
    if (int result; bringsUpDevices(result)) return result;
    return static_cast<int>(input::joypads().state(pad) & static_cast<std::uint32_t>(mask));
}

int dxlib_joypad_shake_start(int pad, int power, int duration) {
    if (int result; bringsUpDevices(result)) return result;
    input::joypads().rumble(pad, power, duration);
    return 0;
}

int dxlib_joypad_shake_stop(int pad) {
    if (int result; bringsUpDevices(result)) return result;
    input::joypads().stopRumble(pad);
    return 0;
}

}  // extern "C"
