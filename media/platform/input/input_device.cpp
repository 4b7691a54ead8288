#include "platform/input/input_device.h"

#include <SDL.h>

#include "platform/input/keyboard.h"
#include "platform/input/mouse.h"

namespace tovra::platform::input {

namespace {

bool isStarted = false;

}  // namespace

int start() {
    isStarted = true;
    // Again on the start that follows a lazy one: the pointer needs video.
    applyCursorVisibility();
    return 0;
}

void stop() {
    if (!isStarted) return;
    keyboard().releaseAll();
    mouse().reset();
    isStarted = false;
}

bool started() { return isStarted; }

void handleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            keyboard().setDown(keyCodeForScancode(event.key.keysym.scancode), event.type == SDL_KEYDOWN);
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) keyboard().releaseAll();
            break;
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEWHEEL: mouse().handleEvent(event); break;
        default: break;
    }
}

}  // namespace tovra::platform::input
