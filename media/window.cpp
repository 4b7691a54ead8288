// The window and screen family.
#include "export_guard.h"
#include "platform/compositor/bmp_writer.h"
#include "platform/compositor/draw_list.h"
#include "platform/core/platform.h"
#include "tovra_media.h"

namespace core = tovra::platform::core;
namespace compositor = tovra::platform::compositor;
using tovra::media::guarded;

namespace {

// The drawing of the running session, or null.
compositor::DrawList* drawing() {
    core::Session* running = core::session();
    // A session whose screen is not valid counts as no session, so callers need a single null
    // test.
    return running && running->drawing.screen().valid() ? &running->drawing : nullptr;
}

}  // namespace

extern "C" {

int dxlib_window_init(int width, int height, const char* title, int iconId, int windowed, int resizable, int visible,
                      int log) {
    return guarded(__func__, -1, [&] {
        // Set ahead of the size check, so the choice holds even when this init fails.
        core::setLogEnabled(log != 0);
        if (!core::setGraphicsMode(width, height)) return -1;
        core::setWindowed(windowed != 0);
        // With windowed 0 the title, icon, resizing and visibility arguments are not passed on,
        // and the settings made earlier are left alone.
        if (windowed) {
            // A null title, like an icon of -1 below, means no change and not an empty setting.
            if (title) core::setTitle(title);
            if (iconId != -1) core::setIconId(iconId);
            core::setResizable(resizable != 0);
            core::setVisible(visible != 0);
        }
        // Comes after the setters, so that the session starts with the settings of this call.
        if (core::start() != 0) return -1;
        // The back buffer is the one drawing target.
        return drawing() ? 0 : -1;
    });
}

int dxlib_window_update(void) {
    return guarded(__func__, -1, [] { return core::update(); });
}

int dxlib_window_render(void) {
    return guarded(__func__, -1, [] { return core::render(); });
}

int dxlib_window_exit(void) {
    return guarded(__func__, -1, [] { return core::shutdown(); });
}

int dxlib_window_visible(int visible) {
    return guarded(__func__, -1, [&] {
        // Answers 0 whether or not a session is running.
        core::setVisible(visible != 0);
        return 0;
    });
}

int dxlib_window_view(int x1, int y1, int x2, int y2) {
    return guarded(__func__, -1, [&] {
        compositor::DrawList* target = drawing();
        if (!target) return -1;
        target->setClip(x1, y1, x2, y2);
        return 0;
    });
}

int dxlib_window_background_color(int red, int green, int blue) {
    return guarded(__func__, -1, [&] {
        // Kept for the next init too, as the window's settings are.
        const std::uint16_t colour = compositor::rgb565(red, green, blue);
        core::library().settings.backgroundColour = colour;
        // Without a session only the stored setting changes, and the call still succeeds.
        if (compositor::DrawList* target = drawing()) target->setBackgroundColour(colour);
        return 0;
    });
}

int dxlib_window_background_fill(void) {
    return guarded(__func__, -1, [] {
        compositor::DrawList* target = drawing();
        if (!target) return -1;
        // The colour comes from the draw list, not from the library's settings;
        // dxlib_window_background_color writes both to keep them alike.
        target->fill(target->backgroundColour());
        return 0;
    });
}

int dxlib_window_write_screen_image_bmp(int x1, int y1, int x2, int y2, const char* path) {
    return guarded(__func__, -1, [&] {
        compositor::DrawList* target = drawing();
        // Both tests come before composed(), so a refused call asks for no composition.
        if (!path || !target) return -1;
        return compositor::writeBmp(target->composed(), x1, y1, x2, y2, path) ? 0 : -1;
    });
}

int dxlib_callback_device_lost(void (*callback)(void)) {
    return guarded(__func__, -1, [&] {
        // Held by the library and not by the session, so it can be set before init; a later call
        // replaces the earlier callback.
        core::library().deviceLostCallback = callback;
        return 0;
    });
}

int dxlib_restore_image_from_file_all(void) {
    return guarded(__func__, -1, [] {
        // Reports 0 however many pictures were rebuilt; the outcome for a single picture is not
        // passed on.
        core::services().pictures.rebuildFromFiles();
        return 0;
    });
}

int dxlib_restore_image_from_memory(int handle, const void* data, int size, int red, int green, int blue) {
    return guarded(__func__, -1,
                   [&] { return core::services().pictures.restoreFromMemory(handle, data, size, red, green, blue); });
}

}  // extern "C"
