#include "platform/script/sdl/events.h"

#include <SDL.h>

#include "platform/video/sdl/window.h"

namespace tovra::platform::script {

void pushEvent(SDL_Event event) {
    event.common.timestamp = SDL_GetTicks();
    SDL_PushEvent(&event);
}

std::uint32_t eventWindowId() { return sdlWindow() ? SDL_GetWindowID(sdlWindow()) : 0; }

}  // namespace tovra::platform::script
