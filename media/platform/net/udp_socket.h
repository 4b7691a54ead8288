// One UDP socket behind a handle. Datagrams wait in the system's own
// buffer, which bounds them; nothing is copied until the program reads.
#pragma once

#include <cstddef>

#include "platform/handles/handle_table.h"
#include "platform/net/ipv4.h"
#include "platform/net/socket.h"

namespace tovra::platform::net {

class UdpSocket final : public handles::HandleObject {
public:
    // The largest payload of one IPv4 datagram.
    static constexpr std::size_t kLargestDatagram = 65507;

    explicit UdpSocket(Socket socket) : socket_(std::move(socket)) {}

    // The results are the exports': bytes sent, -2 too large, -3 not now,
    // -1 otherwise.
    int send(const Endpoint& to, const void* data, std::size_t length);
    // Bytes received, -3 none waiting, -2 larger than the buffer (it stays
    // waiting), -1 otherwise.
    int receive(Endpoint& sender, void* buffer, std::size_t length);
    // 1 when a datagram waits, 0 when none does, -1 on an error.
    int waiting() const;

private:
    Socket socket_;
};

}  // namespace tovra::platform::net
