// The window and screen family.
#include <algorithm>

#include "platform/compositor/back_buffer.h"
#include "platform/compositor/bmp_writer.h"
#include "platform/images/image_rebuild.h"
#include "platform/platform.h"
#include "tovra_media.h"

namespace platform = tovra::platform;

extern "C" {

int dxlib_window_init(int width, int height, const char* title, int iconId, int windowed, int resizable, int visible,
                      int log) {
    platform::setLogEnabled(log != 0);
    if (!platform::setGraphicsMode(width, height)) return -1;
    platform::setWindowed(windowed != 0);
    if (windowed) {
        if (title) platform::setTitle(title);
        if (iconId != -1) platform::setIconId(iconId);
        platform::setResizable(resizable != 0);
        platform::setVisible(visible != 0);
    }
    if (platform::start() != 0) return -1;
    // The back buffer is the one drawing target.
    return platform::backBuffer().valid() ? 0 : -1;
}

int dxlib_window_update(void) { return platform::update(); }
int dxlib_window_render(void) { return platform::render(); }

int dxlib_window_exit(void) { return platform::shutdown(); }

int dxlib_window_visible(int visible) {
    platform::setVisible(visible != 0);
    return 0;
}

int dxlib_window_view(int x1, int y1, int x2, int y2) {
    platform::BackBuffer& target = platform::backBuffer();
    if (!target.valid()) return -1;
    const auto clampX = [&](int x) { return std::clamp(x, 0, target.width()); };
    const auto clampY = [&](int y) { return std::clamp(y, 0, target.height()); };
    target.setClip(
        {clampX(std::min(x1, x2)), clampY(std::min(y1, y2)), clampX(std::max(x1, x2)), clampY(std::max(y1, y2))});
    return 0;
}

int dxlib_window_background_color(int red, int green, int blue) {
    platform::backBuffer().setBackgroundColour(platform::rgb565(red, green, blue));
    return 0;
}

int dxlib_window_background_fill(void) {
    platform::BackBuffer& target = platform::backBuffer();
    if (!target.valid()) return -1;
    target.fill(target.backgroundColour());
    return 0;
}

int dxlib_window_write_screen_image_bmp(int x1, int y1, int x2, int y2, const char* path) {
    if (!path) return -1;
    return platform::compositor::writeBmp(platform::backBuffer(), x1, y1, x2, y2, path) ? 0 : -1;
}

int dxlib_callback_device_lost(void (*callback)(void)) {
    platform::setDeviceLostCallback(callback);
    return 0;
}

int dxlib_restore_image_from_file_all(void) {
    platform::images::rebuildFromFiles();
    return 0;
}

int dxlib_restore_image_from_memory(int handle, const void* data, int size, int red, int green, int blue) {
    return platform::images::restoreFromMemory(handle, data, size, red, green, blue);
}

}  // extern "C"
