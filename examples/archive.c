/*
 * A picture and a sound read from a zip archive whose entries are
 * enciphered: media.zip stands in for a folder media/, so that
 * "media/picture.png" is read from it, with the key that the file named on
 * the command line holds. The key is never part of the program. Esc, or
 * closing the window, quits.
 *
 * This folder's CMakeLists.txt makes media.zip and its key, archive.key, in
 * the build folder with make_archive.c (which needs libzip); run it there:
 *   cmake -S . -B build && cmake --build build && cd build && ./archive archive.key
 * With pkg-config, make them yourself:
 *   cc archive.c $(pkg-config --cflags --libs tovra_media) -o archive
 *   cc make_archive.c $(pkg-config --cflags --libs libzip) -o make_archive
 *   ./make_archive archive.key media.zip picture.png chime.wav
 *   ./archive archive.key
 */
#include <stdio.h>
#include <string.h>
#include <tovra_media.h>

/* Clears the key where the compiler cannot leave the stores out. */
static void wipe(char* buffer, size_t size) {
    volatile char* bytes = buffer;
    while (size-- > 0) *bytes++ = 0;
}

/* The handle, saying on stderr why a load failed: the library keeps the
   reason of the last failure of this thread (the key never among its words). */
static int loaded(int handle) {
    if (handle == -1) fprintf(stderr, "%s\n", tovra_media_last_error());
    return handle;
}

/* The first line of the key file, without its line end; 0 or -1. */
static int read_key(const char* path, char* key, int size) {
    FILE* file = fopen(path, "r");
    int found = file != NULL && fgets(key, size, file) != NULL;
    if (file != NULL) fclose(file);
    if (!found) return -1;
    key[strcspn(key, "\r\n")] = '\0';
    return 0;
}

int main(int argc, char** argv) {
    char keys[256], key[64];
    int picture, chime, font, width, height, white;

    if (argc != 2 || read_key(argv[1], key, (int)sizeof key) != 0) {
        fprintf(stderr, "usage: archive KEY-FILE (a file whose first line is media.zip's key)\n");
        return 1;
    }
    /* The library that runs may be a later one than this header, never an
       earlier one. */
    if (tovra_media_version() < TOVRA_MEDIA_VERSION) {
        fprintf(stderr, "this program needs tovra_media %d.%d.%d or later\n", TOVRA_MEDIA_VERSION_MAJOR,
                TOVRA_MEDIA_VERSION_MINOR, TOVRA_MEDIA_VERSION_PATCH);
        return 1;
    }
    if (dxlib_window_init(640, 480, "tovra_media archive", -1, 1, 0, 1, 0) != 0) {
        fprintf(stderr, "the window did not open: %s\n", tovra_media_last_error());
        return 1;
    }
    /* The library keeps a copy of its own until the key is replaced or the
       program ends; this one is not needed any more. */
    dxlib_file_set_password(key);
    wipe(key, sizeof key);

    picture = loaded(dxlib_image_load("media/picture.png", 255, 0, 255));
    chime = loaded(dxlib_sound_load("media/chime.wav"));
    font = loaded(dxlib_font_load_default(24));
    if (picture == -1 || chime == -1 || font == -1) {
        /* A wrong key reads as a file that cannot be opened. */
        fprintf(stderr, "media/picture.png, media/chime.wav or the default font did not load\n");
        dxlib_window_exit();
        return 1;
    }
    dxlib_image_get_size(picture, &width, &height);
    white = dxlib_color(255, 255, 255);
    dxlib_sound_play(chime, TOVRA_MEDIA_SOUND_TYPE_BACKGROUND);

    while (dxlib_window_update() == 0) {
        dxlib_keyboard_get_all(keys);
        if (keys[TOVRA_MEDIA_KEY_ESC]) break;

        dxlib_window_background_fill();
        dxlib_image_draw(320 - width, 200 - height, 320 + width, 200 + height, 0, 0, width, height, picture);
        dxlib_font_draw(16, 400, "picture.png and chime.wav, read from media.zip", white, font);
        dxlib_window_render();
    }

    dxlib_image_free(picture);
    dxlib_sound_free(chime);
    dxlib_font_free(font);
    dxlib_window_exit();
    return 0;
}
