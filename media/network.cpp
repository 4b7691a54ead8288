// The network family: TCP connections and UDP sockets over IPv4.
#include "export_guard.h"
#include "platform/core/platform.h"
#include "tovra_media.h"

namespace core = tovra::platform::core;
namespace net = tovra::platform::net;
using tovra::media::guarded;

namespace {

// Both ends are included: 0 and 65535 pass, -1 and 65536 do not. dxlib_udp_open relies on 0
// passing.
bool validPort(int port) { return port >= 0 && port <= 65535; }

// Only the low 8 bits of each address argument count; the bytes keep the
// order of the arguments.
net::Endpoint endpointOf(int ip1, int ip2, int ip3, int ip4, int port) {
    net::Endpoint endpoint;
    // The casts wrap instead of refusing: 300 becomes 44 and -1 becomes 255.
    endpoint.address.bytes = {static_cast<std::uint8_t>(ip1), static_cast<std::uint8_t>(ip2),
                              static_cast<std::uint8_t>(ip3), static_cast<std::uint8_t>(ip4)};
    // Not checked here; both callers run validPort first.
    endpoint.port = port;
    return endpoint;
}

// Null pointers are skipped, as the caller may want only some of the bytes.
void storeAddress(const net::Ipv4Address& address, unsigned char* ip1, unsigned char* ip2, unsigned char* ip3,
                  unsigned char* ip4) {
    unsigned char* const targets[] = {ip1, ip2, ip3, ip4};
    for (int i = 0; i < 4; ++i) {
        if (targets[i]) *targets[i] = address.bytes[i];
    }
}

// Null data is accepted only with length 0. Negative lengths must be refused before the callers
// cast to size_t, where -1 would turn into the largest possible size.
bool validBuffer(const void* data, int length) { return length >= 0 && (data || length == 0); }

// The calls below share this one object from the core services, so what one call opens is there
// for the next.
net::Network& network() { return core::services().network; }

}  // namespace

extern "C" {

int dxlib_tcp_client_open(int port, int ip1, int ip2, int ip3, int ip4) {
    return guarded(__func__, -1, [&] {
        // A bad port is refused before the network is asked for anything.
        if (!validPort(port)) return -1;
        return network().connect(endpointOf(ip1, ip2, ip3, ip4, port));
    });
}

int dxlib_tcp_server_listen_open(int port) {
    return guarded(__func__, -1, [&] { return validPort(port) ? network().listenOpen(port) : -1; });
}

int dxlib_tcp_server_listen_accept(void) {
    // Takes no handle or port: which listener is meant is the network object's own state, unlike
    // the calls on a single connection.
    return guarded(__func__, -1, [] { return network().listenAccept(); });
}

int dxlib_tcp_server_listen_close(void) {
    return guarded(__func__, -1, [] { return network().listenClose(); });
}

int dxlib_tcp_is_connect(int handle) {
    return guarded(__func__, -1, [&] { return network().connectionState(handle); });
}

int dxlib_tcp_write(int handle, const void* data, int length) {
    return guarded(__func__, -1, [&] {
        if (!validBuffer(data, length)) return -1;
        // The network's own result is returned unchanged, not reduced to 0 or -1. A length of 0
        // still reaches it, with or without data.
        return network().write(handle, data, static_cast<std::size_t>(length));
    });
}

int dxlib_tcp_write_incomplete_size(int handle) {
    // Covers the outgoing direction; dxlib_tcp_read_incomplete_size is its counterpart for
    // incoming data.
    return guarded(__func__, -1, [&] { return network().queuedForSending(handle); });
}

int dxlib_tcp_read_incomplete_size(int handle) {
    return guarded(__func__, -1, [&] { return network().waitingToBeRead(handle); });
}

int dxlib_tcp_read(int handle, void* buffer, int length) {
    return guarded(__func__, -1, [&] {
        if (!validBuffer(buffer, length)) return -1;
        return network().read(handle, buffer, static_cast<std::size_t>(length));
    });
}

int dxlib_tcp_kill(int handle) {
    return guarded(__func__, -1, [&] { return network().kill(handle); });
}

int dxlib_tcp_lost(void) {
    return guarded(__func__, -1, [] { return network().lost(); });
}

int dxlib_tcp_get_ip_self(unsigned char* ip1, unsigned char* ip2, unsigned char* ip3, unsigned char* ip4) {
    return guarded(__func__, -1, [&] {
        net::Ipv4Address address;
        // Any nonzero result becomes -1, and the caller's four bytes are written only after
        // success, so they keep their old values on failure.
        if (network().selfAddress(address) != 0) return -1;
        storeAddress(address, ip1, ip2, ip3, ip4);
        return 0;
    });
}

int dxlib_tcp_get_ip_friends(int handle, unsigned char* ip1, unsigned char* ip2, unsigned char* ip3,
                             unsigned char* ip4) {
    return guarded(__func__, -1, [&] {
        net::Ipv4Address address;
        // Works as in dxlib_tcp_get_ip_self, but for the other end of the connection that the
        // handle names.
        if (network().peerAddress(handle, address) != 0) return -1;
        storeAddress(address, ip1, ip2, ip3, ip4);
        return 0;
    });
}

int dxlib_udp_open(int port) {
    return guarded(__func__, -1, [&] {
        // -1 asks for no port in particular, as 0 does.
        if (port != -1 && !validPort(port)) return -1;
        // Turns -1 into 0, as validPort would refuse it: -1 and 0 both open with 0, 5000 stays
        // 5000, and -2 or 65536 has already been refused.
        return network().udpOpen(port == -1 ? 0 : port);
    });
}

int dxlib_udp_write(int handle, int ip1, int ip2, int ip3, int ip4, int port, const void* data, int length) {
    return guarded(__func__, -1, [&] {
        if (!validPort(port) || !validBuffer(data, length)) return -1;
        // The destination comes with each call, where dxlib_tcp_write needs only the handle of its
        // connection.
        return network().udpWrite(handle, endpointOf(ip1, ip2, ip3, ip4, port), data, static_cast<std::size_t>(length));
    });
}

int dxlib_udp_read(int handle, unsigned char* ip1, unsigned char* ip2, unsigned char* ip3, unsigned char* ip4,
                   int* port, void* buffer, int length) {
    return guarded(__func__, -1, [&] {
        if (!validBuffer(buffer, length)) return -1;
        // Filled in by udpRead and copied out only once the read has succeeded.
        net::Endpoint sender;
        const int received = network().udpRead(handle, sender, buffer, static_cast<std::size_t>(length));
        // Negative results go back as they are, so the caller can see values other than -1; the
        // address and port outputs stay untouched.
        if (received < 0) return received;
        storeAddress(sender.address, ip1, ip2, ip3, ip4);
        if (port) *port = sender.port;
        // A result of 0 counts as success, so the sender is stored for it too.
        return received;
    });
}

int dxlib_udp_read_check(int handle) {
    return guarded(__func__, -1, [&] { return network().udpWaiting(handle); });
}

int dxlib_udp_close(int handle) {
    // Closes by releasing the handle in the services' handle table, not through a network call as
    // dxlib_tcp_kill does.
    return guarded(__func__, -1, [&] { return core::services().handles.release(handle); });
}

}  // extern "C"
