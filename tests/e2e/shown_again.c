/* A program in a real window that draws two frames, renders them, and then
 * does what its standard input says, one command a line, answering each
 * with "ok" once done, so that a test can read its window back in between:
 *   hide, show     dxlib_window_visible(0) or (1)
 *   idle N         N updates 10 ms apart, and no render
 *   capture PATH   the back buffer written as a BMP file
 *   draw           a third frame drawn, and neither read nor rendered
 * It ends at the end of its input, or when an update reports the window
 * closed. The last frame is another colour than the first, with text on
 * it, so that neither a window left black nor the first frame passes for
 * it. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "tovra_media.h"

static void frame(int red, const char* text, int font) {
    dxlib_window_background_color(red, 90, 40);
    dxlib_window_background_fill();
    dxlib_font_draw(40, 200, text, 0xFFE0, font);
}

int main(void) {
    char line[4096];
    int font;
    if (dxlib_window_init(800, 600, "shown_again", -1, 1, 0, 1, 0) != 0) return 1;
    font = dxlib_font_load_default(64);
    if (font == -1) return 1;
    frame(40, "first frame", font);
    if (dxlib_window_update() != 0 || dxlib_window_render() != 0) return 2;
    frame(220, "the last frame", font);
    if (dxlib_window_update() != 0 || dxlib_window_render() != 0) return 2;
    printf("ok\n");
    fflush(stdout);
    while (fgets(line, sizeof line, stdin)) {
        line[strcspn(line, "\n")] = '\0';
        if (strcmp(line, "hide") == 0 || strcmp(line, "show") == 0) {
            if (dxlib_window_visible(strcmp(line, "show") == 0) != 0) return 3;
        } else if (strncmp(line, "idle ", 5) == 0) {
            long updates = strtol(line + 5, NULL, 10), update;
            for (update = 0; update < updates; ++update) {
                if (dxlib_window_update() != 0) {
                    dxlib_font_free(font);
                    return dxlib_window_exit();
                }
                usleep(10000);
            }
        } else if (strcmp(line, "draw") == 0) {
            frame(120, "a frame in the making", font);
        } else if (strncmp(line, "capture ", 8) == 0) {
            if (dxlib_window_write_screen_image_bmp(0, 0, 800, 600, line + 8) != 0) return 4;
        } else {
            fprintf(stderr, "shown_again: unknown command %s\n", line);
            return 5;
        }
        printf("ok\n");
        fflush(stdout);
    }
    dxlib_font_free(font);
    return dxlib_window_exit();
}
