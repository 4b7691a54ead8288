// One TCP connection behind a handle: its socket while it is open, the
// bytes waiting to be read and the bytes queued for sending. The network's
// pump receives and the network's sending thread sends, but for what a
// large write leaves, which the pump sends as room comes (sender.h); the
// exports only look at the two queues.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/handles/handle_table.h"
#include "platform/net/byte_queue.h"
#include "platform/net/ipv4.h"
#include "platform/net/sender.h"
#include "platform/net/socket.h"

namespace tovra::platform::net {

class TcpConnection final : public handles::HandleObject {
public:
    // Bytes waiting to be read, beyond which the socket is no longer read
    // (TCP's flow control then holds the peer back), and bytes queued for
    // sending, beyond which a write is refused.
    static constexpr std::size_t kReceiveBound = 16 * 1024 * 1024;
    static constexpr std::size_t kSendBound = 64 * 1024 * 1024;
    // Bytes queued for sending on every connection together, beyond which a
    // write is refused as at a connection's own bound.
    static constexpr std::size_t kSendBoundEverywhere = 256 * 1024 * 1024;
    // Writes of this size and more are offered to the system in the call.
    static constexpr std::size_t kSentInTheCall = 64 * 1024;

    // Lost: closed by the peer or failed; the socket is closed, the bytes
    // received before stay readable.
    enum class State { Connecting, Connected, Lost };

    // Counted in openConnections for as long as it lives; its bytes go out
    // through the sender, which must outlive it.
    TcpConnection(Socket socket, const Endpoint& peer, State state, int& openConnections, Sender& sender);
    // Hands what is still queued to the system once more before closing.
    ~TcpConnection() override;

    State state() const { return state_; }
    const Endpoint& peer() const { return peer_; }

    // The pump's side. watch() registers the socket with the network's
    // epoll instance under the handle; from then on the connection keeps
    // the events it waits for up to date itself, so that a pump costs what
    // is ready, not what is open. progress() acts on the events that came
    // and is true when the connection was lost by them.
    void watch(int poller, int handle);
    bool progress(std::uint32_t events);
    // True when the sending thread failed to send and the connection was
    // lost by it now.
    bool loseIfSendingFailed();

    // Before the network stops, once the sending thread has ended: hands
    // what is queued to the system; true while bytes are left that the
    // socket may take once it has room (then pollable() says for what).
    bool sendBeforeStop();
    int pollable() const { return socket_.descriptor(); }
    // Then, for a connection whose bytes did not all go: its close resets
    // the connection, so that the peer cannot take a cut stream for a whole
    // one. The bytes left, none when everything went.
    std::size_t resetIfUnsent();

    // False, queuing nothing, once lost (on the sending thread too) or when
    // the bytes would pass the send bound, its own or that of every
    // connection together.
    bool queueForSending(const void* data, std::size_t length);
    std::size_t queuedForSending() const;
    std::size_t waitingToBeRead() const { return incoming_.size(); }
    // Exactly `length` bytes, or false and nothing when fewer are waiting.
    bool take(void* buffer, std::size_t length);

    // The network's record of what it has reported about the connection.
    bool acceptToReport = false;
    bool lossToReport = false;

private:
    std::uint32_t wantedEvents() const;
    // After anything that may change wantedEvents().
    void rewatch();
    void tellPoller(int operation);
    void finishConnecting();
    void receive();
    // The pump's send of what large writes left.
    void sendQueuedHere();
    void lose(std::string_view why);
    // With the send queue's lock held and no send going on.
    void closeSocket();

    int& openConnections_;
    Sender& sender_;
    Socket socket_;
    Endpoint peer_;
    State state_;
    ByteQueue incoming_;
    const std::shared_ptr<SendQueue> outgoing_;
    int poller_ = -1, handle_ = -1;
    std::uint32_t watched_ = 0;
    bool resetOnClose_ = false;
    // The block a receive asks for when it needs a new one: the smallest
    // while messages come, growing while a stream fills what it is offered,
    // so that neither needs a call to ask the system how much has come.
    std::size_t receiveOffer_ = ByteQueue::kSmallestBlock;
};

}  // namespace tovra::platform::net
