// A canvas is never destroyed by another client: SDL takes it down alone.
#include "platform/video/sdl/x11_teardown.h"

namespace tovra::platform::video::x11 {

bool windowExists(SDL_Window*) { return true; }
void readyForDestruction(SDL_Window*) {}

}  // namespace tovra::platform::video::x11
