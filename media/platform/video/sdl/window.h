// The window of the SDL presenter, for the pieces of other families that
// speak to SDL about it (pointer warps, the events the script pushes).
#pragma once

struct SDL_Window;

namespace tovra::platform {

// The shown (or hidden) window, or null headless and outside start and
// shutdown.
SDL_Window* sdlWindow();

}  // namespace tovra::platform
