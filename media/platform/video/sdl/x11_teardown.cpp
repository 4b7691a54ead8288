#include "platform/video/sdl/x11_teardown.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace tovra::platform::video::x11 {

namespace {

struct X11Window {
    Display* display = nullptr;
    Window window = 0;
};

X11Window x11Window(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return {};
    return {info.info.x11.display, info.info.x11.window};
}

// The request fails with BadWindow once the window is gone, a failure the
// platform's error handler lets pass for the watched window.
bool exists(const X11Window& on) {
    XWindowAttributes attributes;
    return XGetWindowAttributes(on.display, on.window, &attributes) != 0;
}

}  // namespace

bool windowExists(SDL_Window* window) {
    const X11Window on = x11Window(window);
    return !on.display || exists(on);
}

void readyForDestruction(SDL_Window* window) {
    const X11Window on = x11Window(window);
    if (!on.display || exists(on)) return;
    // What the server would have sent; SDL's wait matches on the type and
    // the window alone, and should SDL not wait at all, the pump of the
    // closing display drops an event of a window it no longer knows.
    XEvent unmapped{};
    unmapped.xunmap.type = UnmapNotify;
    unmapped.xunmap.send_event = True;
    unmapped.xunmap.display = on.display;
    unmapped.xunmap.event = on.window;
    unmapped.xunmap.window = on.window;
    XPutBackEvent(on.display, &unmapped);
}

}  // namespace tovra::platform::video::x11
