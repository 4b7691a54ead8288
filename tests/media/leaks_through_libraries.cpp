// A program that starts the library's fonts and video headless and then
// leaks, as a fault of ours would, an object of fontconfig's or SDL's (or
// nothing, with "none"). Run by the sanitizer build with the project's leak
// suppressions: each leak must be reported, while the libraries' own
// one-time state stays out of the report.
//
//   media_leaks_through_libraries fontconfig-pattern|sdl-surface|none
#include <SDL.h>
#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <cstring>

#include "tovra_media.h"

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    if (dxlib_window_init(64, 48, "leaks", -1, 1, 0, 0, 0) != 0) return 3;
    const int font = dxlib_font_load("IPAGothic", 16, -1, dxlib_font_type_normal);
    if (font == -1 || dxlib_font_draw(0, 0, "A", dxlib_color(255, 255, 255), font) != 0) return 4;
    if (std::strcmp(argv[1], "fontconfig-pattern") == 0) {
        FcPattern* pattern = FcPatternCreate();
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("leaked"));
    } else if (std::strcmp(argv[1], "sdl-surface") == 0) {
        SDL_CreateRGBSurfaceWithFormat(0, 32, 32, 16, SDL_PIXELFORMAT_RGB565);
    } else if (std::strcmp(argv[1], "none") != 0) {
        return 2;
    }
    dxlib_font_free(font);
    dxlib_window_exit();
    std::puts("ended");
    return 0;
}
