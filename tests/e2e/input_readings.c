/*
 * A window that writes down what its program reads of the input: one line
 * on stdout for each change since the last update,
 *   FRAME key CODE down|up   (CODE the key code in hex)
 *   FRAME pointer X Y        (in screen pixels)
 * and "FRAME quit" once the window has closed. Its 800 by 600 screen is all
 * one colour, which RGB565 holds exactly: #4282C6.
 *   input_readings [full-screen]   (full screen from init)
 */
#include <stdio.h>
#include <string.h>

#include "tovra_media.h"

int main(int argc, char** argv) {
    const int windowed = !(argc > 1 && strcmp(argv[1], "full-screen") == 0);
    char keys[256], previousKeys[256];
    int x = 0, y = 0, previousX = -1, previousY = -1, code;
    long frame = 0;
    if (dxlib_window_init(800, 600, "input readings", -1, windowed, 0, 1, 0) != 0) return 1;
    dxlib_window_background_color(0x42, 0x82, 0xC6);
    dxlib_window_background_fill();
    memset(previousKeys, 0, sizeof previousKeys);
    while (dxlib_window_update() == 0) {
        ++frame;
        dxlib_keyboard_get_all(keys);
        for (code = 0; code < 256; ++code) {
            if (keys[code] != previousKeys[code]) {
                printf("%ld key 0x%02X %s\n", frame, code, keys[code] ? "down" : "up");
            }
        }
        memcpy(previousKeys, keys, sizeof keys);
        dxlib_mouse_get_point(&x, &y);
        if (x != previousX || y != previousY) printf("%ld pointer %d %d\n", frame, x, y);
        previousX = x;
        previousY = y;
        fflush(stdout);
        dxlib_window_render();
    }
    printf("%ld quit\n", frame);
    dxlib_window_exit();
    return 0;
}
