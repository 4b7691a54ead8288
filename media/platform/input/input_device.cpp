#include "platform/input/input_device.h"

#include <SDL.h>

#include <string>

#include "platform/input/keyboard.h"
#include "platform/input/mouse.h"
#include "platform/input/sdl/joypads.h"
#include "platform/log/log.h"

namespace tovra::platform::input {

namespace {

bool isStarted = false;

}  // namespace

int start() {
    if (!isStarted) {
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
            log::write(std::string("no joypad support: ") + SDL_GetError());
            return -1;
        }
        // Pads already plugged in are read from the start; SDL's added
        // events for them find them open.
        joypads().openNew();
        isStarted = true;
    }
    // Again on the start that follows a lazy one: the pointer needs video.
    applyCursorVisibility();
    // SDL takes text from the start, and an input method then keeps the keys
    // it composes with out of the key events; no export reads text.
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StopTextInput();
    return 0;
}

void stop() {
    if (!isStarted) return;
    joypads().closeAll();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    keyboard().releaseAll();
    mouse().reset();
    isStarted = false;
}

bool started() { return isStarted; }

void startUpdate() {
    keyboard().taps().startUpdate();
    mouse().taps().startUpdate();
    joypads().startUpdate();
}

void endUpdate() {
    keyboard().taps().endUpdate();
    mouse().taps().endUpdate();
    joypads().endUpdate();
}

}  // namespace tovra::platform::input
