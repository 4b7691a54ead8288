// The window system's events as SDL gives them.
#pragma once

#include <SDL.h>

namespace tovra::platform::video {

struct Event {
    SDL_Event sdl;
    // A key the window keeps for itself (the full-screen switch's): the
    // program's devices pass it by, and the recording writes it down, so
    // that a replay makes the same switch.
    bool windowKey = false;
};

}  // namespace tovra::platform::video
