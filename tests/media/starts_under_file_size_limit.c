/* A headless start under a file-size limit of 8 MiB (a user's ulimit -f, a
 * sandbox's quota) that loads and plays a sound, so that the sound device
 * opens: nothing the library starts may need a larger file. A write past
 * the limit raises SIGXFSZ, which this program catches itself (so the
 * library leaves it alone) and reports with status 153 before it ends. */
#include <signal.h>
#include <stdio.h>
#include <string.h>
#include <sys/resource.h>
#include <unistd.h>

#include "tovra_media.h"

/* A 16-bit mono PCM WAVE file of 4,800 frames of a square wave. */
static unsigned char wave[44 + 9600];

static void put(unsigned char* at, unsigned long value, int bytes) {
    int byte;
    for (byte = 0; byte < bytes; ++byte) at[byte] = (unsigned char)(value >> (8 * byte));
}

static void makeWave(void) {
    int frame;
    memcpy(wave, "RIFF", 4);
    put(wave + 4, sizeof wave - 8, 4);
    memcpy(wave + 8, "WAVEfmt ", 8);
    put(wave + 16, 16, 4);
    put(wave + 20, 1, 2);
    put(wave + 22, 1, 2);
    put(wave + 24, 48000, 4);
    put(wave + 28, 96000, 4);
    put(wave + 32, 2, 2);
    put(wave + 34, 16, 2);
    memcpy(wave + 36, "data", 4);
    put(wave + 40, 9600, 4);
    for (frame = 0; frame < 4800; ++frame) put(wave + 44 + 2 * frame, frame / 24 % 2 ? 8000 : (unsigned long)-8000, 2);
}

static void fileTooLarge(int signalNumber) {
    static const char message[] = "a file grew past the limit (SIGXFSZ)\n";
    (void)signalNumber;
    (void)!write(2, message, sizeof message - 1);
    _exit(153);
}

int main(void) {
    struct rlimit limit;
    int handle, update;
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = 8u << 20;
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 2;
    signal(SIGXFSZ, fileTooLarge);
    makeWave();
    if (dxlib_window_init(64, 48, "limit", -1, 1, 0, 0, 0) != 0) {
        fprintf(stderr, "init failed\n");
        return 1;
    }
    handle = dxlib_sound_load_from_memory(wave, (int)sizeof wave);
    if (handle <= 0 || dxlib_sound_play(handle, dxlib_sound_type_background) != 0) {
        fprintf(stderr, "the sound did not load and play\n");
        return 1;
    }
    for (update = 0; update < 3; ++update) dxlib_window_update();
    if (dxlib_sound_busy(handle) != 1) {
        fprintf(stderr, "the sound is not sounding\n");
        return 1;
    }
    dxlib_window_exit();
    return 0;
}
