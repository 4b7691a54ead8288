/* The window benchmark's start-up peer: the game's start written straight
 * on SDL, for the start-up figures of tovra_game to be read against.
 *   sdl_start_peer map-first|load-first SHOWN PICTURE...
 * It starts SDL's video on the display, makes an 800x600 window hidden,
 * decodes every PICTURE (PNG files, with libpng, into 32-bit surfaces) and
 * shows the window: after the pictures with load-first, as the game does
 * (it shows its window once its start-up has loaded them), or before them
 * with map-first, the floor of a window on this machine. Its first frame is
 * the first SHOWN pictures drawn over each other into the window's surface,
 * presented with SDL_UpdateWindowSurface; then it pumps events for 30
 * frames and ends. The surface is SDL's X11 one (MIT-SHM), not a texture
 * of a GL renderer, as on the game's software path. No text is drawn: the
 * game's first frame also lays out its title with FreeType, which this peer
 * leaves out. */
#include <SDL.h>
#include <png.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* The picture as a 32-bit surface with alpha, or null. */
static SDL_Surface* decode(const char* path) {
    png_image image;
    memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path)) return NULL;
    image.format = PNG_FORMAT_BGRA;
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, (int)image.width, (int)image.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface || !png_image_finish_read(&image, NULL, surface->pixels, surface->pitch, NULL)) {
        png_image_free(&image);
        SDL_FreeSurface(surface);
        return NULL;
    }
    SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_BLEND);
    return surface;
}

int main(int argc, char** argv) {
    if (argc < 4 || (strcmp(argv[1], "map-first") != 0 && strcmp(argv[1], "load-first") != 0)) {
        fprintf(stderr, "usage: %s map-first|load-first SHOWN PICTURE...\n", argv[0]);
        return 2;
    }
    const int mapFirst = strcmp(argv[1], "map-first") == 0;
    const int shown = atoi(argv[2]);
    const int count = argc - 3;
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window =
        SDL_CreateWindow("sdl_start_peer", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 800, 600, SDL_WINDOW_HIDDEN);
    if (!window) {
        fprintf(stderr, "SDL_CreateWindow: %s\n", SDL_GetError());
        return 1;
    }
    if (mapFirst) SDL_ShowWindow(window);
    SDL_Surface** pictures = calloc((size_t)count, sizeof *pictures);
    for (int i = 0; i < count; ++i) {
        pictures[i] = decode(argv[3 + i]);
        if (!pictures[i]) {
            fprintf(stderr, "sdl_start_peer: %s does not decode\n", argv[3 + i]);
            return 1;
        }
    }
    if (!mapFirst) SDL_ShowWindow(window);
    SDL_Surface* screen = SDL_GetWindowSurface(window);
    if (!screen) {
        fprintf(stderr, "SDL_GetWindowSurface: %s\n", SDL_GetError());
        return 1;
    }
    for (int frame = 0; frame < 30; ++frame) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
        }
        SDL_FillRect(screen, NULL, 0);
        for (int i = 0; i < shown && i < count; ++i) SDL_BlitSurface(pictures[i], NULL, screen, NULL);
        SDL_UpdateWindowSurface(window);
        SDL_Delay(16);
    }
    for (int i = 0; i < count; ++i) SDL_FreeSurface(pictures[i]);
    free(pictures);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
