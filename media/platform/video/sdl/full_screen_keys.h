// The keys that switch the window between windowed and full screen, Alt+Return
// and F11, as players expect of a game. They are the window's: the program
// never reads them down, from the press to its release.
#pragma once

#include <SDL.h>

namespace tovra::platform::video::sdl {

class FullScreenKeys {
public:
    // Disabled, every key is the program's.
    explicit FullScreenKeys(bool enabled) : enabled_(enabled) {}

    // Whether the event is a key the switch keeps: a press that asks for a
    // switch (switchAsked then set), or a repeat or release of one.
    bool take(const SDL_Event& event, bool& switchAsked);

private:
    bool enabled_;
    // Followed from the events themselves: a replayed key carries no
    // modifier state.
    bool leftAltDown_ = false, rightAltDown_ = false;
    bool returnKept_ = false, f11Kept_ = false;
};

}  // namespace tovra::platform::video::sdl
