// The platform's lifetime: what dxlib_window_init brings up and
// dxlib_window_exit takes down. Owned by the window family.
#pragma once

struct SDL_Window;

namespace tovra::platform {

// True between a successful dxlib_window_init and dxlib_window_exit.
bool running();
// True when TOVRA_MEDIA_HEADLESS=1 was set at init.
bool headless();
// The SDL window (hidden or shown), or null headless / before init.
SDL_Window* window();

}  // namespace tovra::platform
