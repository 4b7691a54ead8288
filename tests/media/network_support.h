// What the network suites ask of the library again and again: its server
// on a free port, the next report of accept or lost, a connection to its
// own server, a peer's address.
#pragma once

#include <vector>

#include "loopback.h"
#include "tovra_media.h"

namespace tovra::test {

// The library's server on a port that was free; the port, or -1.
inline int openLibraryServer() {
    for (int attempt = 0; attempt < 20; ++attempt) {
        const int port = freePort();
        if (port > 0 && dxlib_tcp_server_listen_open(port) == 0) return port;
    }
    return -1;
}

// The next handle that dxlib_tcp_server_listen_accept or dxlib_tcp_lost
// reports, or -1 after the wait's limit.
inline int awaitReport(int (*report)()) {
    int handle = -1;
    waitFor([&] { return (handle = report()) != -1; });
    return handle;
}

// A client of the library connected to the library's own server: both
// handles, or -1 where that side did not come.
struct LibraryPair {
    int client = -1, server = -1;
};
inline LibraryPair connectToLibraryServer() {
    LibraryPair pair;
    const int port = openLibraryServer();
    if (port < 0) return pair;
    pair.client = dxlib_tcp_client_open(port, 127, 0, 0, 1);
    pair.server = awaitReport(dxlib_tcp_server_listen_accept);
    if (!waitFor([&] { return dxlib_tcp_is_connect(pair.client) != 0; })) pair.client = -1;
    return pair;
}

// The four bytes dxlib_tcp_get_ip_friends stores, or nothing when it fails.
inline std::vector<int> peerAddress(int handle) {
    unsigned char address[4] = {0, 0, 0, 0};
    if (dxlib_tcp_get_ip_friends(handle, &address[0], &address[1], &address[2], &address[3]) != 0) return {};
    return std::vector<int>(address, address + 4);
}

}  // namespace tovra::test
