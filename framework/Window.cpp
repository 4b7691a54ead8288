#include "framework/Window.h"

#include <tovra_media.h>

#include "framework/Console.h"
#include "framework/Input.h"

namespace Tovra {

namespace {

int flag(bool value) { return value ? 1 : 0; }

}  // namespace

bool Window::run() {
    active = this;
    WindowSettings settings;
    active->configure(settings);
    dxlib_callback_device_lost(onDeviceRestore);
    const bool started = dxlib_window_init(settings.width, settings.height, settings.title.c_str(), settings.iconId,
                                           flag(settings.windowed), flag(settings.resizable), flag(settings.visible),
                                           flag(settings.writeLog)) != -1;
    if (!started) {
        // Start-up goes on; the loop ends at the first update the platform refuses.
        Console::writeLine("ウィンドウの初期化に失敗しました");
    }
    applyBlendAlpha(255);
    Input::setup();
    active->init();

    while (running) {
        if (dxlib_window_update() != 0) {
            break;
        }
        Input::refresh();

        UpdateContext updateContext;
        active->update(updateContext);
        active->updateChildren(updateContext, active->children);
        active->updateLink(updateContext, active->link);

        DrawContext drawContext;
        active->draw(drawContext);
        active->drawChildren(drawContext, active->children);
        active->drawLink(drawContext, active->link);

        // No yield after it: the platform's render sleeps until the next
        // frame is due, and headless there is nothing to wait for.
        dxlib_window_render();
    }

    active->exit();
    dxlib_window_exit();
    return started;
}

// A window that cannot rebuild itself ends the game after the current frame.
void Window::onDeviceRestore() {
    dxlib_restore_image_from_file_all();
    if (!active->restore() || !active->restoreChildren(active->children) || !active->restoreLink(active->link)) {
        running = false;
    }
}

void Window::init() {}

void Window::exit() {}

void Window::configure(WindowSettings&) {}

}  // namespace Tovra
