/*
 * Moves one datagram per call without blocking, folding errno into negative codes, and peeks
 * before reading so that a datagram leaves the system's buffer only once it is known to fit.
 */
#include "platform/net/udp_socket.h"

#include <sys/socket.h>

#include <cerrno>

namespace tovra::platform::net {

int UdpSocket::send(const Endpoint& to, const void* data, std::size_t length) {
    if (length > kLargestDatagram) return -2;
    const sockaddr_in address = toSocketAddress(to);
    const ssize_t sent = sendto(socket_.descriptor(), data, length, MSG_DONTWAIT | MSG_NOSIGNAL,
                                reinterpret_cast<const sockaddr*>(&address), sizeof address);
    if (sent >= 0) return static_cast<int>(sent);
    if (errno == EAGAIN || errno == EWOULDBLOCK || errno == ENOBUFS) return -3;
    return errno == EMSGSIZE ? -2 : -1;
}

int UdpSocket::receive(Endpoint& sender, void* buffer, std::size_t length) {
    // MSG_TRUNC makes the peek give the datagram's whole size, so a datagram
    // that does not fit is left waiting instead of being cut.
    unsigned char probe;
    // With 1200 bytes waiting, the one-byte probe still yields 1200; a length of 1000 then gives
    // -2, and the next call meets the same datagram.
    const ssize_t size = recv(socket_.descriptor(), &probe, sizeof probe, MSG_PEEK | MSG_TRUNC | MSG_DONTWAIT);
    if (size < 0) return errno == EAGAIN || errno == EWOULDBLOCK ? -3 : -1;
    if (static_cast<std::size_t>(size) > length) return -2;
    sockaddr_in address{};
    socklen_t addressSize = sizeof address;
    const ssize_t received = recvfrom(socket_.descriptor(), buffer, length, MSG_DONTWAIT,
                                      reinterpret_cast<sockaddr*>(&address), &addressSize);
    if (received < 0) return errno == EAGAIN || errno == EWOULDBLOCK ? -3 : -1;
    // Written only on success: after a negative result the caller's sender is unchanged.
    sender = fromSocketAddress(address);
    return static_cast<int>(received);
}

int UdpSocket::waiting() const {
    unsigned char probe;
    // An empty datagram peeks as 0 and still counts as waiting, hence >= 0.
    if (recv(socket_.descriptor(), &probe, sizeof probe, MSG_PEEK | MSG_DONTWAIT) >= 0) return 1;
    return errno == EAGAIN || errno == EWOULDBLOCK ? 0 : -1;
}

}  // namespace tovra::platform::net
