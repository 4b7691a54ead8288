// The program's icons as SDL surfaces, for the window.
#pragma once

#include <SDL.h>

#include <memory>

namespace tovra::platform::video::sdl {

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// The program's icon with that id (0: the default icon) decoded, or null
// when the program carries none or it does not decode.
SurfacePtr loadProgramIcon(int id);

}  // namespace tovra::platform::video::sdl
