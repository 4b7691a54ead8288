/*
 * A move hands the descriptor over through release(), which leaves the source at -1, so that only
 * the object holding it last closes it.
 */
#include "platform/net/socket.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tovra::platform::net {

Socket& Socket::operator=(Socket&& other) noexcept {
    // On a self-move, close() would drop the descriptor before release() could hand it over.
    if (this != &other) {
        close();
        descriptor_ = other.release();
    }
    return *this;
}

Socket Socket::open(int type) { return Socket(::socket(AF_INET, type | SOCK_NONBLOCK | SOCK_CLOEXEC, 0)); }

void Socket::close() {
    if (descriptor_ >= 0) ::close(descriptor_);
    // Makes a repeated close, the destructor's included, do nothing.
    descriptor_ = -1;
}

bool Socket::bindAll(int port) {
    Endpoint everywhere;
    everywhere.port = port;
    const sockaddr_in address = toSocketAddress(everywhere);
    return ::bind(descriptor_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
}

int Socket::release() {
    const int descriptor = descriptor_;
    descriptor_ = -1;
    return descriptor;
}

std::string errorText(int error) { return std::strerror(error); }
std::string errorText() { return errorText(errno); }

}  // namespace tovra::platform::net
