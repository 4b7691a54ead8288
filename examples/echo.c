/*
 * TCP in one program: a server on 127.0.0.1 that sends back whatever it
 * receives, and a client that connects to it, sends a line and waits for it
 * to come back. Nothing waits: the library moves the bytes while the window
 * is pumped, so each frame looks once at both handles. The window shows how
 * far the exchange has come. Esc, or closing the window, quits; the program
 * returns 0 once the line came back, 1 otherwise.
 *
 * Build with pkg-config:
 *   cc echo.c $(pkg-config --cflags --libs tovra_media) -o echo
 * or with CMake, through this folder's CMakeLists.txt:
 *   cmake -S . -B build && cmake --build build
 * Run it as ./echo [PORT] (default 47800).
 */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <tovra_media.h>

static const char line[] = "hello over TCP\n";

int main(int argc, char** argv) {
    int port = argc > 1 ? atoi(argv[1]) : 47800;
    int font, white, client, server = -1, sent = 0, echoed = 0, waiting;
    char received[sizeof line];
    const char* state = "connecting";

    if (dxlib_window_init(640, 480, "tovra_media echo", -1, 1, 0, 1, 0) != 0) {
        fprintf(stderr, "the window did not open\n");
        return 1;
    }
    font = dxlib_font_load_default(24);
    white = dxlib_color(255, 255, 255);
    /* The server listens on every interface, the client connects to the
       loopback address: both ends stay on this machine. */
    if (font == -1 || dxlib_tcp_server_listen_open(port) != 0) {
        fprintf(stderr, "the default font did not load or port %d cannot be listened on\n", port);
        dxlib_window_exit();
        return 1;
    }
    client = dxlib_tcp_client_open(port, 127, 0, 0, 1);
    if (client == -1) {
        fprintf(stderr, "no connection to 127.0.0.1:%d could be started\n", port);
        dxlib_window_exit();
        return 1;
    }

    while (dxlib_window_update() == 0) {
        char keys[256];
        dxlib_keyboard_get_all(keys);
        if (keys[TOVRA_MEDIA_KEY_ESC]) break;

        /* The server's end: take the connection once it is there, then send
           back whatever has arrived. */
        if (server == -1) server = dxlib_tcp_server_listen_accept();
        if (server != -1 && (waiting = dxlib_tcp_read_incomplete_size(server)) > 0) {
            char chunk[256];
            int length = waiting < (int)sizeof chunk ? waiting : (int)sizeof chunk;
            if (dxlib_tcp_read(server, chunk, length) == 0) dxlib_tcp_write(server, chunk, length);
        }

        /* The client's end: send the line once connected, then wait until
           all of it has come back. */
        if (!sent && dxlib_tcp_is_connect(client) == 1) {
            dxlib_tcp_write(client, line, (int)(sizeof line - 1));
            sent = 1;
            state = "sent, waiting for the echo";
        }
        if (sent && !echoed && dxlib_tcp_read(client, received, (int)(sizeof line - 1)) == 0) {
            received[sizeof line - 1] = '\0';
            echoed = strcmp(received, line) == 0;
            state = echoed ? "the line came back" : "something else came back";
        }
        if (dxlib_tcp_lost() == client) state = "the connection was lost";

        dxlib_window_background_fill();
        dxlib_font_draw(16, 16, "client -> server -> client on 127.0.0.1", white, font);
        dxlib_font_draw(16, 56, state, white, font);
        dxlib_window_render();
    }

    dxlib_tcp_kill(client);
    if (server != -1) dxlib_tcp_kill(server);
    dxlib_tcp_server_listen_close();
    dxlib_font_free(font);
    dxlib_window_exit();
    return echoed ? 0 : 1;
}
