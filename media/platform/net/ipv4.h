// IPv4 addresses as the exports carry them: four bytes, first number of the
// dotted form first (so at the lowest address), with the port beside them.
#pragma once

#include <netinet/in.h>

#include <array>
#include <cstdint>
#include <string>

namespace tovra::platform::net {

struct Ipv4Address {
    std::array<std::uint8_t, 4> bytes{};
};

struct Endpoint {
    Ipv4Address address;
    int port = 0;  // 0 to 65535
};

// The only place where addresses and ports turn to network byte order.
sockaddr_in toSocketAddress(const Endpoint& endpoint);
Endpoint fromSocketAddress(const sockaddr_in& address);
// "a.b.c.d:port", for the log.
std::string describe(const Endpoint& endpoint);

}  // namespace tovra::platform::net
