/*
 * Converts between an endpoint's four bytes and port and the system's socket address, and formats
 * endpoints as text.
 */
#include "platform/net/ipv4.h"

#include <arpa/inet.h>

namespace tovra::platform::net {

sockaddr_in toSocketAddress(const Endpoint& endpoint) {
    const auto& [first, second, third, fourth] = endpoint.address.bytes;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // The cast keeps the low 16 bits, so the port must already be within 0..65535.
    address.sin_port = htons(static_cast<std::uint16_t>(endpoint.port));
    // Bytes 1, 2, 3, 4 make 0x01020304 before the swap. The casts come first because a byte
    // promotes to int, where a large first byte would overflow.
    address.sin_addr.s_addr = htonl(static_cast<std::uint32_t>(first) << 24 | static_cast<std::uint32_t>(second) << 16 |
                                    static_cast<std::uint32_t>(third) << 8 | fourth);
    return address;
}

Endpoint fromSocketAddress(const sockaddr_in& address) {
    const std::uint32_t host = ntohl(address.sin_addr.s_addr);
    Endpoint endpoint;
    endpoint.address.bytes = {static_cast<std::uint8_t>(host >> 24), static_cast<std::uint8_t>(host >> 16),
                              static_cast<std::uint8_t>(host >> 8), static_cast<std::uint8_t>(host)};
    endpoint.port = ntohs(address.sin_port);
    return endpoint;
}

std::string describe(const Endpoint& endpoint) {
    const auto& bytes = endpoint.address.bytes;
    // std::to_string takes the bytes as integers, so they print as numbers, not characters.
    return std::to_string(bytes[0]) + "." + std::to_string(bytes[1]) + "." + std::to_string(bytes[2]) + "." +
           std::to_string(bytes[3]) + ":" + std::to_string(endpoint.port);
}

}  // namespace tovra::platform::net
