/*
 * Puts a scripted event into SDL's queue, which copies the local one.
 */
#include "platform/script/sdl/events.h"

#include <SDL.h>

namespace tovra::platform::script {

void pushEvent(SDL_Event event) {
    event.common.timestamp = SDL_GetTicks();
    SDL_PushEvent(&event);
}

}  // namespace tovra::platform::script
