// One descriptor (a socket, or the network's epoll instance), closed with
// its owner. Every socket the network makes is non-blocking and closed on
// exec.
#pragma once

#include <string>

#include "platform/net/ipv4.h"

namespace tovra::platform::net {

class Socket {
public:
    Socket() = default;
    explicit Socket(int descriptor) : descriptor_(descriptor) {}
    Socket(Socket&& other) noexcept : descriptor_(other.release()) {}
    Socket& operator=(Socket&& other) noexcept;
    ~Socket() { close(); }

    // A new socket of that type (SOCK_STREAM, SOCK_DGRAM), or an invalid one.
    static Socket open(int type);

    int descriptor() const { return descriptor_; }
    bool valid() const { return descriptor_ >= 0; }
    void close();
    // Binds to every interface on the port. False with errno set.
    bool bindAll(int port);

private:
    int release();
    int descriptor_ = -1;
};

// strerror of errno (or of the error given), for the log.
std::string errorText(int error);
std::string errorText();

}  // namespace tovra::platform::net
