/* A frame that changes every time, for measuring what a moving scene
   costs: the game's background and a card picture that moves one pixel a
   frame, for FRAMES frames (600 when not given), in the working directory
   where image/ is. */
#include <stdio.h>
#include <stdlib.h>

#include "tovra_media.h"

int main(int argc, char** argv) {
    const int frames = argc > 1 ? atoi(argv[1]) : 600;
    int background, card, width, height, frame;
    if (dxlib_window_init(800, 600, "animation probe", -1, 1, 0, 1, 0) != 0) return 1;
    background = dxlib_image_load("image/background[800x600].png", 255, 0, 255);
    card = dxlib_image_load("image/cards/dragon.png", 255, 0, 255);
    if (background < 0 || card < 0) {
        printf("FAIL: the pictures do not load\n");
        dxlib_window_exit();
        return 1;
    }
    dxlib_image_get_size(card, &width, &height);
    for (frame = 0; frame < frames && dxlib_window_update() == 0; ++frame) {
        const int x = frame % (800 - width);
        dxlib_image_draw(0, 0, 800, 600, 0, 0, 800, 600, background);
        dxlib_image_draw(x, 100, x + width, 100 + height, 0, 0, width, height, card);
        dxlib_window_render();
    }
    dxlib_window_exit();
    printf("%d frames\n", frame);
    return 0;
}
