// The window's title in the X11 properties that legacy clients read.
//
// SDL writes WM_NAME as the UTF-8 bytes converted from the program's
// locale, which under the C locale of most programs turns every character
// beyond ASCII into mojibake, and leaves WM_ICON_NAME unset; only the
// UTF-8 _NET_WM_NAME is right. Its UTF-8 twin for the icon,
// _NET_WM_ICON_NAME, SDL does not set either.
#pragma once

#include <string>

struct SDL_Window;

namespace tovra::platform::video::x11 {

// Writes WM_NAME and WM_ICON_NAME as ICCCM text (STRING where Latin-1
// holds the title, else COMPOUND_TEXT) after SDL has set the title, and
// _NET_WM_ICON_NAME as UTF-8; nothing for a window of another video driver.
void setLegacyTitle(SDL_Window* window, const std::string& utf8);

}  // namespace tovra::platform::video::x11
