// In a web browser SDL draws into a canvas: there is no X11 connection to
// watch. What is watched instead is the page's resizing: SDL sets the
// canvas's size again on every resize of the browser's window, which
// clears it even when the size stays, and then sends no event. A resize
// becomes an exposure, after which the next frame is presented whole.
#include "platform/video/sdl/x11_connection.h"

#include <SDL.h>
#include <emscripten/html5.h>

namespace tovra::platform::video::x11 {

namespace {

EM_BOOL exposeAfterResize(int, const EmscriptenUiEvent*, void* window) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_EXPOSED;
    event.window.windowID = SDL_GetWindowID(static_cast<SDL_Window*>(window));
    SDL_PushEvent(&event);
    return EM_FALSE;
}

}  // namespace

Watch::Watch() = default;
Watch::~Watch() = default;

void takeOverErrors() {}
void watch(SDL_Window* window) {
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, window, EM_FALSE, exposeAfterResize);
}
// SDL has removed its own handler by now, as the window is gone.
void forget() { emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr); }
bool windowDestroyed() { return false; }
bool windowDestroyedSincePump() { return false; }
bool displayLost() { return false; }
bool windowCovered() { return false; }
bool eventsWaiting() { return true; }

EventPump::EventPump() : outer_(false) {}
EventPump::~EventPump() = default;

}  // namespace tovra::platform::video::x11
