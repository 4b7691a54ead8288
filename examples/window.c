/*
 * A window with a picture and a line of Japanese text. Esc, or closing the
 * window, quits.
 *
 * Build with pkg-config:
 *   cc window.c $(pkg-config --cflags --libs tovra_media) -o window
 * or with CMake, through this folder's CMakeLists.txt (which also gives the
 * program its icon):
 *   cmake -S . -B build && cmake --build build
 * Run it in this folder, where it finds picture.png.
 */
#include <stdio.h>
#include <tovra_media.h>

/* The icon id that CMakeLists.txt gives picture.png; a program built
   without the icon table simply gets the desktop's default icon. */
#define ICON_ID 1

/* Every text is code page 932: "こんにちは、世界" written as its bytes, so
   that the source needs no compiler option for its character set. */
static const char greeting[] = "\x82\xb1\x82\xf1\x82\xc9\x82\xbf\x82\xcd\x81\x41\x90\xa2\x8a\x45";

int main(void) {
    char keys[256];
    int picture, font, width, height, textWidth;

    if (dxlib_window_init(640, 480, "tovra_media window", ICON_ID, 1, 0, 1, 0) != 0) {
        fprintf(stderr, "the window did not open\n");
        return 1;
    }
    /* Pixels of exactly this colour (magenta) are not drawn, unless the
       picture has transparency of its own, as picture.png does. */
    picture = dxlib_image_load("picture.png", 255, 0, 255);
    font = dxlib_font_load_default(32);
    if (picture == -1 || font == -1) {
        fprintf(stderr, "picture.png or the default font did not load (the library's log says why)\n");
        dxlib_window_exit();
        return 1;
    }
    dxlib_image_get_size(picture, &width, &height);
    textWidth = dxlib_font_get_width(greeting, (int)(sizeof greeting - 1), font);
    dxlib_window_background_color(24, 40, 88);

    while (dxlib_window_update() == 0) {
        dxlib_keyboard_get_all(keys);
        if (keys[TOVRA_MEDIA_KEY_ESC]) break;

        dxlib_window_background_fill();
        /* The whole picture, twice its size, above the middle. */
        dxlib_image_draw(320 - width, 200 - height, 320 + width, 200 + height, 0, 0, width, height, picture);
        dxlib_font_draw(320 - textWidth / 2, 320, greeting, dxlib_color(255, 255, 255), font);
        dxlib_window_render();
    }

    dxlib_image_free(picture);
    dxlib_font_free(font);
    dxlib_window_exit();
    return 0;
}
