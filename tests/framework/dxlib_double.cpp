/*
 * Answers the media library's C calls without a window or a device. Each function first appends
 * its name and arguments to one shared list and then returns a value taken from the settings or
 * fixed here. A test sets the settings, runs framework code and reads the list back through the
 * query helpers. All of this is global state, so reset has to run between tests that must not see
 * each other's calls.
 */
#include "dxlib_double.h"

#include <tovra_media.h>

#include <algorithm>
#include <cstring>

namespace dxlib_double {

Settings settings;
std::vector<Call> calls;
void (*deviceLostCallback)() = nullptr;

namespace {

// Kept apart from the call list, so a test that clears the list in mid-run does not restart the
// frame numbering; reset does.
int windowUpdates = 0;

// A negative length takes the text up to its terminator, any other length takes exactly that many
// bytes. A null text is recorded as an empty string.
void record(const char* name, std::vector<int> args, const char* text = nullptr, int length = -1) {
    std::string bytes;
    if (text != nullptr) {
        bytes = length < 0 ? std::string(text) : std::string(text, std::size_t(length));
    }
    calls.push_back({name, std::move(args), std::move(bytes)});
}

}  // namespace

void reset() {
    settings = Settings();
    calls.clear();
    deviceLostCallback = nullptr;
    windowUpdates = 0;
}

// Compares whole names, so an entry of skip has to be written as recorded, without the export's
// prefix.
std::vector<std::string> names(const std::vector<std::string>& skip) {
    std::vector<std::string> result;
    for (const Call& call : calls) {
        if (std::find(skip.begin(), skip.end(), call.name) == skip.end()) {
            result.push_back(call.name);
        }
    }
    return result;
}

std::vector<Call> callsNamed(const std::string& name) {
    std::vector<Call> result;
    std::copy_if(calls.begin(), calls.end(), std::back_inserter(result),
                 [&](const Call& call) { return call.name == name; });
    return result;
}

void note(const std::string& name) { calls.push_back({name, {}, {}}); }

void quitAfter(int frames) {
    // With frames = 2 the first and second calls give 0 and the third gives -1. The count is
    // captured by value because the function runs long after quitAfter has returned.
    settings.windowUpdate = [frames](int call) { return call <= frames ? 0 : -1; };
}

}  // namespace dxlib_double

using namespace dxlib_double;

extern "C" {

#define DEFINE_CONSTANT(name, NAME, value) const int32_t dxlib_##name = value;
// Expands the header's own table, so the constants here have the names and values listed there.
TOVRA_MEDIA_CONSTANTS(DEFINE_CONSTANT)
#undef DEFINE_CONSTANT

int dxlib_callback_device_lost(void (*callback)(void)) {
    record("callback_device_lost", {});
    // Only stored: a test plays the loss of the device by calling it through the global pointer.
    deviceLostCallback = callback;
    return 0;
}

int dxlib_window_init(int width, int height, const char* title, int iconId, int windowed, int resizable, int visible,
                      int log) {
    record("window_init", {width, height, iconId, windowed, resizable, visible, log}, title);
    return settings.windowInitResult;
}

int dxlib_window_update(void) {
    record("window_update", {});
    // Incremented before the call, so the first update passes 1.
    return settings.windowUpdate(++windowUpdates);
}

int dxlib_window_render(void) {
    record("window_render", {});
    return 0;
}

int dxlib_window_exit(void) {
    record("window_exit", {});
    return 0;
}

int dxlib_restore_image_from_file_all(void) {
    record("restore_image_from_file_all", {});
    return 0;
}

int dxlib_blend_mode_alpha(int alpha) {
    record("blend_mode_alpha", {alpha});
    return 0;
}

// Keeps the three bytes apart so a test can tell which colour was passed.
int dxlib_color(int red, int green, int blue) {
    record("color", {red, green, blue});
    // Red 1, green 2, blue 3 give 0x010203. The bytes stay apart only while each component is
    // within 0 to 255.
    return red << 16 | green << 8 | blue;
}

int dxlib_image_load(const char* path, int red, int green, int blue) {
    record("image_load", {red, green, blue}, path);
    // The lookup builds a std::string from path, so path must not be null here, although record
    // accepts null.
    const auto found = settings.imageHandles.find(path);
    return found != settings.imageHandles.end() ? found->second : -1;
}

int dxlib_image_draw(int x1, int y1, int x2, int y2, int srcX, int srcY, int srcWidth, int srcHeight, int handle) {
    record("image_draw", {x1, y1, x2, y2, srcX, srcY, srcWidth, srcHeight, handle});
    return settings.imageDrawResult;
}

int dxlib_image_free(int handle) {
    record("image_free", {handle});
    return settings.imageFreeResult;
}

int dxlib_font_load(const char* face, int size, int thickness, int type) {
    record("font_load", {size, thickness, type}, face);
    return settings.fontHandle;
}

int dxlib_font_draw(int x, int y, const char* text, int color, int handle) {
    record("font_draw", {x, y, color, handle}, text);
    return handle == -1 ? -1 : 0;
}

int dxlib_font_draw_edge(int x, int y, const char* text, int color, int handle, int edgeColor) {
    record("font_draw_edge", {x, y, color, handle, edgeColor}, text);
    return handle == -1 ? -1 : 0;
}

int dxlib_font_get_width(const char* text, int length, int handle) {
    // Passes the length on, so the record holds just the measured bytes, even when the text goes
    // on after them.
    record("font_get_width", {length, handle}, text, length);
    // Width depends on the byte count alone: 4 bytes at the default of 10 give 40.
    return handle == -1 ? -1 : length * settings.fontWidthPerByte;
}

int dxlib_keyboard_get_all(char* keys) {
    record("keyboard_get_all", {});
    // Writes all 256 bytes, so the caller's buffer must have room for them.
    std::memcpy(keys, settings.keys.data(), settings.keys.size());
    return 0;
}

int dxlib_mouse_get_point(int* x, int* y) {
    record("mouse_get_point", {});
    *x = settings.mouseX;
    *y = settings.mouseY;
    return 0;
}

int dxlib_mouse_input_left(void) {
    record("mouse_input_left", {});
    return settings.mouseLeft;
}

int dxlib_mouse_input_middle(void) {
    record("mouse_input_middle", {});
    return settings.mouseMiddle;
}

int dxlib_mouse_input_right(void) {
    record("mouse_input_right", {});
    return settings.mouseRight;
}

int dxlib_joypad_get_number(void) {
    record("joypad_get_number", {});
    return settings.joypadCount;
}

int dxlib_joypad_get_button(int pad, int mask) {
    record("joypad_get_button", {pad, mask});
    return settings.joypadButton(pad, mask);
}

}  // extern "C"
