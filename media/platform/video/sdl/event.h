// The window system's events as SDL gives them.
#pragma once

#include <SDL.h>

namespace tovra::platform::video {

struct Event {
    SDL_Event sdl;
};

}  // namespace tovra::platform::video
