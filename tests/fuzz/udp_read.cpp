// Datagrams of any size and content from a loopback peer, taken by the UDP
// read exports into buffers of the sizes the input names.
#include <sys/socket.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "fuzz_library.h"
#include "fuzz_network.h"

namespace {

int socketHandle = -1;
int peer = -1;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tovra::fuzz::startLibraryHeadless();
    const int port = tovra::fuzz::freeLoopbackPort(SOCK_DGRAM);
    socketHandle = dxlib_udp_open(port);
    peer = tovra::fuzz::connectToLoopback(SOCK_DGRAM, port);
    if (port == 0 || socketHandle == -1 || peer < 0) {
        std::fprintf(stderr, "fuzz: no loopback UDP socket\n");
        std::exit(1);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tovra::fuzz::Pieces pieces(data, size);
    const std::size_t bufferLength = pieces.number(2);
    while (!pieces.empty()) {
        const auto datagram = pieces.next();
        send(peer, datagram.data(), datagram.size(), 0);
    }
    std::vector<unsigned char> buffer(bufferLength);
    std::vector<unsigned char> large(65536);
    unsigned char ip[4];
    int port = 0;
    // Every datagram sent waits by now: each read takes one, until none is left.
    for (int reads = 0; reads < 1024; ++reads) {
        if (dxlib_udp_read_check(socketHandle) != 1) break;
        int got = dxlib_udp_read(socketHandle, &ip[0], &ip[1], &ip[2], &ip[3], &port, buffer.data(),
                                 static_cast<int>(buffer.size()));
        if (got == -2) {
            got = dxlib_udp_read(socketHandle, nullptr, nullptr, nullptr, nullptr, nullptr, large.data(),
                                 static_cast<int>(large.size()));
        }
        if (got < 0) break;
    }
    return 0;
}
