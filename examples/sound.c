/*
 * A sound: chime.wav plays at the start and again on each press of Space;
 * the mouse pans it from left to right. Esc, or closing the window, quits.
 *
 * Build with pkg-config:
 *   cc sound.c $(pkg-config --cflags --libs tovra_media) -o sound
 * or with CMake, through this folder's CMakeLists.txt:
 *   cmake -S . -B build && cmake --build build
 * Run it in this folder, where it finds chime.wav.
 */
#include <stdio.h>
#include <tovra_media.h>

int main(void) {
    char keys[256];
    int chime, font, white, x, y, spaceWasDown = 0;

    if (dxlib_window_init(640, 480, "tovra_media sound", -1, 1, 0, 1, 0) != 0) {
        fprintf(stderr, "the window did not open\n");
        return 1;
    }
    chime = dxlib_sound_load("chime.wav");
    font = dxlib_font_load_default(24);
    if (chime == -1 || font == -1) {
        fprintf(stderr, "chime.wav or the default font did not load (the library's log says why)\n");
        dxlib_window_exit();
        return 1;
    }
    white = dxlib_color(255, 255, 255);
    /* The background type returns at once; type normal would wait for the
       end of the sound. */
    dxlib_sound_play(chime, TOVRA_MEDIA_SOUND_TYPE_BACKGROUND);

    while (dxlib_window_update() == 0) {
        dxlib_keyboard_get_all(keys);
        if (keys[TOVRA_MEDIA_KEY_ESC]) break;
        /* Once per press, not once per frame while it is held. */
        if (keys[TOVRA_MEDIA_KEY_SPACE] && !spaceWasDown) dxlib_sound_play(chime, TOVRA_MEDIA_SOUND_TYPE_BACKGROUND);
        spaceWasDown = keys[TOVRA_MEDIA_KEY_SPACE];
        dxlib_mouse_get_point(&x, &y);
        dxlib_sound_set_pan((x - 320) * 10000 / 320, chime);

        dxlib_window_background_fill();
        dxlib_font_draw(16, 16, "Space: play the chime again   mouse: pan", white, font);
        dxlib_font_draw(16, 56, dxlib_sound_busy(chime) == 1 ? "playing" : "quiet", white, font);
        dxlib_window_render();
    }

    dxlib_sound_free(chime);
    dxlib_font_free(font);
    dxlib_window_exit();
    return 0;
}
