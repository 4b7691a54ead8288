/* Calls network exports of each kind and prints what they return, one
   line each: "NAME RESULT". */
#include <stdio.h>

#include "tovra_media.h"

/* Exit status 1 means only that the window did not open; a network call's failure shows just in
   its printed number. */
int main(void) {
    unsigned char ip[4] = {0, 0, 0, 0};
    char buffer[16];
    int port = 0;
    if (dxlib_window_init(320, 240, "network probe", -1, 1, 0, 1, 0) != 0) return 1;
    printf("dxlib_tcp_client_open %d\n", dxlib_tcp_client_open(80, 127, 0, 0, 1));
    printf("dxlib_tcp_server_listen_open %d\n", dxlib_tcp_server_listen_open(9000));
    /* Nothing in this program connects to port 9000, so a client can only come from outside. */
    printf("dxlib_tcp_server_listen_accept %d\n", dxlib_tcp_server_listen_accept());
    printf("dxlib_tcp_lost %d\n", dxlib_tcp_lost());
    printf("dxlib_tcp_get_ip_self %d\n", dxlib_tcp_get_ip_self(&ip[0], &ip[1], &ip[2], &ip[3]));
    printf("dxlib_udp_open %d\n", dxlib_udp_open(9001));
    /* Reusing ip is harmless, as only return values are printed. */
    printf("dxlib_udp_read %d\n", dxlib_udp_read(1, &ip[0], &ip[1], &ip[2], &ip[3], &port, buffer, sizeof buffer));
    dxlib_window_update();
    dxlib_window_exit();
    return 0;
}
