// The input family: keyboard, mouse and joypads, and the codes that name
// their keys and buttons.
#include "export_constant.h"
#include "platform/input/input_device.h"
#include "platform/input/keyboard.h"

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

}  // extern "C"
