// The input family: keyboard, mouse and joypads, and the codes that name
// their keys and buttons.
#include "export_constant.h"
#include "platform/input/input_device.h"
#include "platform/input/keyboard.h"
#include "platform/input/mouse.h"

namespace input = tovra::platform::input;

TOVRA_MEDIA_KEY_CONSTANTS(TOVRA_MEDIA_DEFINE_CONSTANT)
TOVRA_MEDIA_CTRL_CODE_CONSTANTS(TOVRA_MEDIA_DEFINE_CONSTANT)
TOVRA_MEDIA_JOYPAD_CONSTANTS(TOVRA_MEDIA_DEFINE_CONSTANT)

extern "C" {

int dxlib_keyboard_get_all(char* keys) {
    // Until the devices are up, a call brings them up and reports that
    // instead of a reading.
    if (!input::started()) return input::start();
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

}  // extern "C"
