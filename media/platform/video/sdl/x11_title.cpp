#include "platform/video/sdl/x11_title.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <clocale>

namespace tovra::platform::video::x11 {

namespace {

// Xlib picks the character sets of compound text by the locale: under the
// C locale Japanese comes out in the Chinese set, so the conversion runs
// under a UTF-8 locale, put back at once for the rest of the program.
class Utf8Locale {
public:
    Utf8Locale() : previous_(std::setlocale(LC_CTYPE, nullptr)) { std::setlocale(LC_CTYPE, "C.UTF-8"); }
    ~Utf8Locale() { std::setlocale(LC_CTYPE, previous_.c_str()); }
    Utf8Locale(const Utf8Locale&) = delete;
    Utf8Locale& operator=(const Utf8Locale&) = delete;

private:
    std::string previous_;
};

}  // namespace

void setLegacyTitle(SDL_Window* window, const std::string& utf8) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    Display* display = info.info.x11.display;
    char* list[] = {const_cast<char*>(utf8.c_str())};
    XTextProperty title{};
    {
        const Utf8Locale converting;
        // Above 0, characters that no set holds came out as the default
        // character: still the title, the rest of it right.
        if (Xutf8TextListToTextProperty(display, list, 1, XStdICCTextStyle, &title) < 0) return;
    }
    XSetWMName(display, info.info.x11.window, &title);
    XSetWMIconName(display, info.info.x11.window, &title);
    XFree(title.value);
    // The icon's name in UTF-8 too, beside SDL's _NET_WM_NAME: taskbars and
    // pagers that read it would show the ICCCM one, or nothing, instead.
    XChangeProperty(display, info.info.x11.window, XInternAtom(display, "_NET_WM_ICON_NAME", False),
                    XInternAtom(display, "UTF8_STRING", False), 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(utf8.data()), static_cast<int>(utf8.size()));
    XFlush(display);
}

}  // namespace tovra::platform::video::x11
