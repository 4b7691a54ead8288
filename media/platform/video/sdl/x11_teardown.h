// Taking down an X11 window that another client may have destroyed.
//
// SDL (2.26) hides a window before it destroys it, and waits for the
// server's UnmapNotify without a limit; a window that is already gone never
// sends one, and the wait never ends. The same holds for showing a window
// again, which waits for its MapNotify.
#pragma once

struct SDL_Window;

namespace tovra::platform::video::x11 {

// Whether the window still exists on its display, asked of the server (one
// round trip). True for a window of another video driver.
bool windowExists(SDL_Window* window);
// Just before SDL_DestroyWindow: when the window no longer exists, its
// UnmapNotify is put in the connection's queue for SDL's wait to find.
void readyForDestruction(SDL_Window* window);

}  // namespace tovra::platform::video::x11
