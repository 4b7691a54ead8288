// One TCP connection behind a handle: its socket while it is open, the
// bytes waiting to be read and the bytes queued for sending. The network's
// pump moves the bytes; the exports only look at the two queues.
#pragma once

#include <cstddef>
#include <string_view>

#include "platform/handles/handle_table.h"
#include "platform/net/byte_queue.h"
#include "platform/net/ipv4.h"
#include "platform/net/socket.h"

namespace tovra::platform::net {

class TcpConnection final : public HandleObject {
public:
    // Bytes waiting to be read, beyond which the socket is no longer read
    // (TCP's flow control then holds the peer back), and bytes queued for
    // sending, beyond which a write is refused.
    static constexpr std::size_t kReceiveBound = 16 * 1024 * 1024;
    static constexpr std::size_t kSendBound = 64 * 1024 * 1024;

    // Lost: closed by the peer or failed; the socket is closed, the bytes
    // received before stay readable.
    enum class State { Connecting, Connected, Lost };

    TcpConnection(Socket socket, const Endpoint& peer, State state);
    // Hands what is still queued to the system once more before closing.
    ~TcpConnection() override;

    State state() const { return state_; }
    const Endpoint& peer() const { return peer_; }

    // The pump's side: the socket (-1 once lost), the poll events it waits
    // for, and what to do with those that came. progress() is true when the
    // connection was lost by it.
    int descriptor() const { return socket_.descriptor(); }
    short wantedEvents() const;
    bool progress(short events);

    // False, queuing nothing, once lost or when the bytes would pass the
    // send bound.
    bool queueForSending(const void* data, std::size_t length);
    std::size_t queuedForSending() const { return outgoing_.size(); }
    std::size_t waitingToBeRead() const { return incoming_.size(); }
    // Exactly `length` bytes, or false and nothing when fewer are waiting.
    bool take(void* buffer, std::size_t length);

    // The network's record of what it has reported about the connection.
    bool acceptToReport = false;
    bool lossToReport = false;

private:
    void finishConnecting();
    void receive();
    void send();
    void lose(std::string_view why);

    Socket socket_;
    Endpoint peer_;
    State state_;
    ByteQueue incoming_, outgoing_;
};

}  // namespace tovra::platform::net
