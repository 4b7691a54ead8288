// The tests' own end of the network: plain sockets on 127.0.0.1, ports that
// were free a moment ago, and waits that give up after a few seconds.
#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace tovra::test {

class Descriptor {
public:
    Descriptor() = default;
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Descriptor& operator=(Descriptor&& other) noexcept {
        std::swap(fd_, other.fd_);
        return *this;
    }
    ~Descriptor() { reset(); }
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    void reset() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_ = -1;
};

inline sockaddr_in loopbackAddress(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

inline int boundPort(int fd) {
    sockaddr_in address{};
    socklen_t size = sizeof address;
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) return -1;
    return ntohs(address.sin_port);
}

// A socket of that type bound to 127.0.0.1 on a port the system picked.
inline Descriptor boundSocket(int type) {
    Descriptor socket(::socket(AF_INET, type | SOCK_CLOEXEC, 0));
    const sockaddr_in address = loopbackAddress(0);
    if (!socket.valid() || bind(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        return {};
    }
    return socket;
}

// A port of that type that was free when asked; -1 when none could be had.
inline int freePort(int type = SOCK_STREAM) {
    const Descriptor socket = boundSocket(type);
    return socket.valid() ? boundPort(socket.get()) : -1;
}

// Raises the process's limit of open descriptors to at least `needed`, as
// far as its hard limit allows; false when that is not far enough.
inline bool allowDescriptors(rlim_t needed) {
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) != 0) return false;
    if (files.rlim_cur >= needed) return true;
    files.rlim_cur = std::min<rlim_t>(files.rlim_max, needed);
    setrlimit(RLIMIT_NOFILE, &files);
    return files.rlim_cur >= needed;
}

inline void setNonBlocking(int fd) { fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK); }

// Calls done() until it is true, a millisecond apart; false after the limit.
template <class Condition>
bool waitFor(Condition done, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// A listening socket of the test's own on 127.0.0.1.
struct Listener {
    explicit Listener(int backlog = 16) : socket(boundSocket(SOCK_STREAM)) {
        if (socket.valid() && listen(socket.get(), backlog) == 0) port = boundPort(socket.get());
    }
    // The next connection, non-blocking, or an invalid one after the limit.
    Descriptor accept(std::chrono::milliseconds limit = std::chrono::seconds(10)) const {
        pollfd waiting{socket.get(), POLLIN, 0};
        if (::poll(&waiting, 1, static_cast<int>(limit.count())) != 1) return {};
        Descriptor accepted(accept4(socket.get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
        return accepted;
    }
    Descriptor socket;
    int port = -1;
};

// A blocking connect to 127.0.0.1:port, non-blocking afterwards.
inline Descriptor connectTo(int port) {
    Descriptor socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    const sockaddr_in address = loopbackAddress(port);
    if (!socket.valid() || connect(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        return {};
    }
    setNonBlocking(socket.get());
    return socket;
}

// Closing the socket then resets the connection instead of closing it.
inline void resetOnClose(int fd) {
    const linger now{1, 0};
    setsockopt(fd, SOL_SOCKET, SO_LINGER, &now, sizeof now);
}

// Bytes of a stream that no shift or repeat of a short piece matches.
inline unsigned char patternByte(std::size_t index) {
    return static_cast<unsigned char>((index * 2654435761u) >> 13 ^ index >> 8);
}

inline std::vector<unsigned char> pattern(std::size_t size, std::size_t from = 0) {
    std::vector<unsigned char> bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = patternByte(from + i);
    return bytes;
}

// Non-blocking: whatever the socket takes now (0 when it is full), or -1.
inline long sendSome(int fd, const void* data, std::size_t length) {
    const ssize_t sent = send(fd, data, length, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (sent >= 0) return sent;
    return errno == EAGAIN || errno == EWOULDBLOCK ? 0 : -1;
}

// Non-blocking: appends what waits to `into`; 0 when the peer has closed,
// -1 on an error, else 1.
inline int receiveSome(int fd, std::vector<unsigned char>& into, std::size_t most = 1 << 20) {
    const std::size_t before = into.size();
    into.resize(before + most);
    const ssize_t received = recv(fd, into.data() + before, most, MSG_DONTWAIT);
    into.resize(before + (received > 0 ? static_cast<std::size_t>(received) : 0));
    if (received > 0) return 1;
    if (received == 0) return 0;
    return errno == EAGAIN || errno == EWOULDBLOCK ? 1 : -1;
}

}  // namespace tovra::test
