/* A program that ends without dxlib_window_exit while it holds a sound, a
 * file, a socket and a TCP connection with bytes queued for a peer that
 * does not read (so the network's sending thread waits for room): the
 * library lets go of them at the end of the process without speaking to the
 * sound device that went before them, and ends its thread. An exit handler
 * that runs after the library has gone finds its exports failing, not
 * crashing. */
#include <arpa/inet.h>
#include <netinet/in.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <unistd.h>

#include "tovra_media.h"

/* A 16-bit mono PCM WAVE file of 4,800 frames of silence. */
static unsigned char wave[44 + 9600];

static void put32(unsigned char* at, unsigned long value) {
    int byte;
    for (byte = 0; byte < 4; ++byte) at[byte] = (unsigned char)(value >> (8 * byte));
}

static int udpSocket = -1;
static unsigned char piece[1 << 20];

/* A connection of the library's to a listener of this program's that never
 * reads, written to until the library has bytes queued; 0 on success. */
static int fillConnection(void) {
    struct sockaddr_in address;
    socklen_t size = sizeof address;
    int listener, peer, connection, pieces;
    memset(&address, 0, sizeof address);
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    listener = socket(AF_INET, SOCK_STREAM, 0);
    if (listener < 0 || bind(listener, (struct sockaddr*)&address, size) != 0 || listen(listener, 1) != 0 ||
        getsockname(listener, (struct sockaddr*)&address, &size) != 0) {
        return -1;
    }
    connection = dxlib_tcp_client_open(ntohs(address.sin_port), 127, 0, 0, 1);
    peer = accept(listener, NULL, NULL);
    if (connection < 0 || peer < 0) return -1;
    while (dxlib_tcp_is_connect(connection) == 0) {
    }
    for (pieces = 0; pieces < 1024 && dxlib_tcp_write_incomplete_size(connection) == 0; ++pieces) {
        if (dxlib_tcp_write(connection, piece, (int)sizeof piece) != 0) return -1;
    }
    return dxlib_tcp_write_incomplete_size(connection) > 0 ? 0 : -1;
}

/* Registered before the library's first call, so it runs after the
 * library's own end. */
static void useTheLibraryAfterItsEnd(void) {
    if (dxlib_udp_close(udpSocket) != -1 || dxlib_window_update() != -1) _exit(7);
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
    udpSocket = dxlib_udp_open(0);
    if (sound <= 0 || file <= 0 || udpSocket <= 0 || fillConnection() != 0) return 4;
    if (dxlib_sound_play(sound, dxlib_sound_type_loop) != 0) return 5;
    if (dxlib_window_update() != 0) return 6;
    return 0;
}
