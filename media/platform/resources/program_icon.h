// The program's own icons, by resource id.
#pragma once

#include <SDL.h>

#include <memory>
#include <span>

namespace tovra::platform::resources {

// The resource number that icon id 0 stands for.
constexpr int kDefaultIconId = 32512;

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// The PNG bytes of the program's icon with that id (0: kDefaultIconId), or
// empty when the program carries none of that id.
std::span<const unsigned char> findProgramIcon(int id);
// That icon decoded, or null when the program carries none or it does not decode.
SurfacePtr loadProgramIcon(int id);

}  // namespace tovra::platform::resources
