// A TCP stream of any content from a loopback client, accepted by the
// library's server and read back through the TCP read exports in pieces of
// the sizes the input names.
#include <sys/socket.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "fuzz_library.h"
#include "fuzz_network.h"

namespace {

int port = 0;

// The library's handle for a connection that the client just made, or -1.
int acceptedConnection() {
    for (int polls = 0; polls < 1000; ++polls) {
        const int handle = dxlib_tcp_server_listen_accept();
        if (handle != -1) return handle;
    }
    return -1;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tovra::fuzz::startLibraryHeadless();
    port = tovra::fuzz::freeLoopbackPort(SOCK_STREAM);
    if (port == 0 || dxlib_tcp_server_listen_open(port) != 0) {
        std::fprintf(stderr, "fuzz: no loopback TCP server\n");
        std::exit(1);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const int client = tovra::fuzz::connectToLoopback(SOCK_STREAM, port);
    if (client < 0) return 0;
    // Closed with a reset, so that a long run leaves no port waiting.
    const linger reset{1, 0};
    setsockopt(client, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
    const int connection = acceptedConnection();
    tovra::fuzz::Pieces pieces(data, size);
    const bool closeFirst = pieces.number(1) & 1;
    std::vector<std::size_t> readLengths;
    for (int i = 0; i < 8; ++i) readLengths.push_back(pieces.number(2));
    while (!pieces.empty()) {
        const auto chunk = pieces.next();
        send(client, chunk.data(), chunk.size(), MSG_NOSIGNAL);
    }
    if (closeFirst) close(client);
    std::vector<unsigned char> buffer;
    for (int round = 0; round < 4; ++round) {
        for (const std::size_t length : readLengths) {
            buffer.resize(length);
            dxlib_tcp_read_incomplete_size(connection);
            dxlib_tcp_read(connection, buffer.data(), static_cast<int>(length));
        }
    }
    while (dxlib_tcp_lost() != -1) {
    }
    dxlib_tcp_kill(connection);
    if (!closeFirst) close(client);
    return 0;
}
