#include "platform/video/sdl/full_screen_keys.h"

namespace tovra::platform::video::sdl {

bool FullScreenKeys::take(const SDL_Event& event, bool& switchAsked) {
    switchAsked = false;
    if (!enabled_) return false;
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        // No release comes for keys let go of in another window.
        leftAltDown_ = rightAltDown_ = returnKept_ = f11Kept_ = false;
        return false;
    }
    if (event.type != SDL_KEYDOWN && event.type != SDL_KEYUP) return false;
    const SDL_Scancode key = event.key.keysym.scancode;
    const bool down = event.type == SDL_KEYDOWN;
    if (key == SDL_SCANCODE_LALT || key == SDL_SCANCODE_RALT) {
        (key == SDL_SCANCODE_LALT ? leftAltDown_ : rightAltDown_) = down;
        return false;
    }
    bool* kept = key == SDL_SCANCODE_RETURN ? &returnKept_ : key == SDL_SCANCODE_F11 ? &f11Kept_ : nullptr;
    if (!kept) return false;
    // A Return that went down before Alt stays the program's, repeats too.
    const bool asks = key == SDL_SCANCODE_F11 || leftAltDown_ || rightAltDown_;
    if (down && !event.key.repeat && asks) switchAsked = *kept = true;
    const bool taken = *kept;
    if (!down) *kept = false;
    return taken;
}

}  // namespace tovra::platform::video::sdl
