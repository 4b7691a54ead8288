// What the network fuzz targets share: a free loopback port, and an input
// cut into pieces whose lengths it carries itself.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

namespace tovra::fuzz {

// A port on which nothing listens now, as the system picks it for a socket
// of that type, or 0 when none could be had.
inline int freeLoopbackPort(int type) {
    const int probe = socket(AF_INET, type, 0);
    if (probe < 0) return 0;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        port = ntohs(address.sin_port);
    }
    close(probe);
    return port;
}

// A socket of that type connected to 127.0.0.1:port, or -1.
inline int connectToLoopback(int type, int port) {
    const int peer = socket(AF_INET, type, 0);
    if (peer < 0) return -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    if (connect(peer, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(peer);
        return -1;
    }
    return peer;
}

// Reads the input front to back: a piece is a two-byte little-endian length
// followed by that many bytes (fewer at the end of the input).
class Pieces {
public:
    Pieces(const std::uint8_t* data, std::size_t size) : rest_(data, size) {}
    bool empty() const { return rest_.empty(); }
    std::span<const std::uint8_t> next() {
        const std::size_t length = number(2);
        const std::span<const std::uint8_t> piece = rest_.first(std::min(length, rest_.size()));
        rest_ = rest_.subspan(piece.size());
        return piece;
    }
    // The input's next bytes as a little-endian number, zero past its end.
    std::size_t number(int bytes) {
        std::size_t value = 0;
        for (int i = 0; i < bytes && !rest_.empty(); ++i) {
            value |= std::size_t{rest_.front()} << (8 * i);
            rest_ = rest_.subspan(1);
        }
        return value;
    }

private:
    std::span<const std::uint8_t> rest_;
};

}  // namespace tovra::fuzz
