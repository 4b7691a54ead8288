/* A program that ends without dxlib_window_exit while it holds a sound, a
 * file and a socket: the library lets go of them at the end of the process
 * without speaking to the sound device that went before them. An exit
 * handler that runs after the library has gone finds its exports failing,
 * not crashing. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "tovra_media.h"

/* A 16-bit mono PCM WAVE file of 4,800 frames of silence. */
static unsigned char wave[44 + 9600];

static void put32(unsigned char* at, unsigned long value) {
    int byte;
    for (byte = 0; byte < 4; ++byte) at[byte] = (unsigned char)(value >> (8 * byte));
}

static int socket = -1;

/* Registered before the library's first call, so it runs after the
 * library's own end. */
static void useTheLibraryAfterItsEnd(void) {
    if (dxlib_udp_close(socket) != -1 || dxlib_window_update() != -1) _exit(7);
}

int main(int argc, char** argv) {
    int sound, file;
    atexit(useTheLibraryAfterItsEnd);
    memcpy(wave, "RIFF", 4);
    put32(wave + 4, 36 + 9600);
    memcpy(wave + 8, "WAVEfmt ", 8);
    put32(wave + 16, 16);
    put32(wave + 20, 1 | (1ul << 16)); /* PCM, mono */
    put32(wave + 24, 48000);
    put32(wave + 28, 96000);
    put32(wave + 32, 2 | (16ul << 16)); /* 2 bytes a frame, 16 bits */
    memcpy(wave + 36, "data", 4);
    put32(wave + 40, 9600);

    if (argc != 2) {
        fprintf(stderr, "usage: %s FILE\n", argv[0]);
        return 2;
    }
    if (dxlib_window_init(64, 48, "ends without exit", -1, 1, 0, 0, 0) != 0) return 3;
    sound = dxlib_sound_load_from_memory(wave, (int)sizeof wave);
    file = dxlib_file_open(argv[1]);
    socket = dxlib_udp_open(0);
    if (sound <= 0 || file <= 0 || socket <= 0) return 4;
    if (dxlib_sound_play(sound, dxlib_sound_type_loop) != 0) return 5;
    if (dxlib_window_update() != 0) return 6;
    return 0;
}
