#include "platform/net/tcp_connection.h"

#include <sys/epoll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <string>

#include "platform/log/log.h"

namespace tovra::platform::net {

TcpConnection::TcpConnection(Socket socket, const Endpoint& peer, State state, int& openConnections, Sender& sender)
    : openConnections_(openConnections),
      sender_(sender),
      socket_(std::move(socket)),
      peer_(peer),
      state_(state),
      outgoing_(std::make_shared<SendQueue>(sender.queuedEverywhere())) {
    ++openConnections_;
    outgoing_->descriptor = socket_.descriptor();
}

TcpConnection::~TcpConnection() {
    --openConnections_;
    std::unique_lock hold(outgoing_->lock);
    outgoing_->awaitSend(hold);
    // On this thread rather than the sending thread's: the socket closes now.
    std::span<const unsigned char> nothingMore;
    if (state_ == State::Connected && !resetOnClose_ && !outgoing_->bytes.empty()) {
        sender_.handOver(outgoing_, SendQueue::Owner::Pump);
        outgoing_->sendHere(nothingMore);
    }
    // Explicitly: a copy of the descriptor in a child process between fork
    // and exec would otherwise keep it registered after the close.
    if (socket_.valid() && poller_ >= 0) epoll_ctl(poller_, EPOLL_CTL_DEL, socket_.descriptor(), nullptr);
    closeSocket();
}

void TcpConnection::closeSocket() {
    if (!socket_.valid()) return;
    sender_.handOver(outgoing_, SendQueue::Owner::Closed);
    outgoing_->descriptor = -1;
    outgoing_->drop();
    socket_.close();
}

void TcpConnection::watch(int poller, int handle) {
    poller_ = poller;
    handle_ = handle;
    outgoing_->handle = handle;
    if (socket_.valid()) tellPoller(EPOLL_CTL_ADD);
}

void TcpConnection::tellPoller(int operation) {
    watched_ = wantedEvents();
    epoll_event interest{};
    interest.events = watched_;
    interest.data.u64 = static_cast<std::uint32_t>(handle_);
    epoll_ctl(poller_, operation, socket_.descriptor(), &interest);
}

std::uint32_t TcpConnection::wantedEvents() const {
    switch (state_) {
        case State::Connecting:
            return EPOLLOUT;
        case State::Connected: {
            const std::lock_guard hold(outgoing_->lock);
            const bool pumped = outgoing_->owner == SendQueue::Owner::Pump;
            return (incoming_.size() < kReceiveBound ? EPOLLIN : 0u) | (pumped ? EPOLLOUT : 0u);
        }
        case State::Lost:
            break;
    }
    return 0;
}

void TcpConnection::rewatch() {
    if (poller_ >= 0 && socket_.valid() && wantedEvents() != watched_) tellPoller(EPOLL_CTL_MOD);
}

bool TcpConnection::progress(std::uint32_t events) {
    if (state_ == State::Lost || events == 0) return false;
    if (state_ == State::Connecting) finishConnecting();
    if (state_ == State::Connected && (events & (EPOLLIN | EPOLLERR | EPOLLHUP))) receive();
    if (state_ == State::Connected && (events & EPOLLOUT)) sendQueuedHere();
    // At the receive bound an error is not read by receive(): ask for it.
    if (state_ == State::Connected && (events & EPOLLERR)) {
        int error = 0;
        socklen_t size = sizeof error;
        if (getsockopt(socket_.descriptor(), SOL_SOCKET, SO_ERROR, &error, &size) != 0) error = errno;
        if (error != 0) lose(errorText(error));
    }
    rewatch();
    return state_ == State::Lost;
}

void TcpConnection::finishConnecting() {
    int error = 0;
    socklen_t size = sizeof error;
    if (getsockopt(socket_.descriptor(), SOL_SOCKET, SO_ERROR, &error, &size) != 0) error = errno;
    if (error == EINPROGRESS || error == EALREADY) return;
    if (error != 0) {
        log::write("connect to " + describe(peer_) + " failed: " + errorText(error));
        lose(errorText(error));
        return;
    }
    state_ = State::Connected;
    const std::lock_guard hold(outgoing_->lock);
    if (!outgoing_->bytes.empty()) sender_.post(outgoing_);
}

bool TcpConnection::loseIfSendingFailed() {
    if (state_ == State::Lost) return false;
    std::string why;
    {
        const std::lock_guard hold(outgoing_->lock);
        why = outgoing_->failure;
    }
    if (why.empty()) return false;
    lose(why);
    return true;
}

void TcpConnection::receive() {
    std::size_t brought = 0;
    while (state_ == State::Connected) {
        const std::size_t room = kReceiveBound - incoming_.size();
        if (room == 0) return;
        const std::span<unsigned char> space = incoming_.space(receiveOffer_);
        const std::size_t wanted = std::min(space.size(), room);
        const ssize_t received = recv(socket_.descriptor(), space.data(), wanted, MSG_DONTWAIT);
        const int error = errno;
        incoming_.commit(received > 0 ? static_cast<std::size_t>(received) : 0);
        brought += received > 0 ? static_cast<std::size_t>(received) : 0;
        if (received == 0) {
            lose("closed by the peer");
        } else if (received < 0 && error != EINTR) {
            if (error != EAGAIN && error != EWOULDBLOCK) lose(errorText(error));
            return;
        } else if (received > 0 && static_cast<std::size_t>(received) < wanted) {
            // Drained for now; what came in all says what to offer next time.
            if (brought < ByteQueue::kSmallestBlock) receiveOffer_ = ByteQueue::kSmallestBlock;
            return;
        }
        if (received > 0) receiveOffer_ = std::min(receiveOffer_ * 4, ByteQueue::kLargestBlock);
    }
}

void TcpConnection::sendQueuedHere() {
    std::string failure;
    {
        const std::lock_guard hold(outgoing_->lock);
        if (outgoing_->owner != SendQueue::Owner::Pump) return;
        std::span<const unsigned char> nothingMore;
        if (outgoing_->sendHere(nothingMore) == SendQueue::Outcome::Failed) failure = outgoing_->failure;
        if (outgoing_->bytes.empty()) sender_.handOver(outgoing_, SendQueue::Owner::Idle);
    }
    if (!failure.empty()) lose(failure);
}

void TcpConnection::lose(std::string_view why) {
    if (state_ == State::Connected) log::write("connection " + describe(peer_) + " lost: " + std::string(why));
    state_ = State::Lost;
    if (poller_ >= 0 && socket_.valid()) epoll_ctl(poller_, EPOLL_CTL_DEL, socket_.descriptor(), nullptr);
    std::unique_lock hold(outgoing_->lock);
    outgoing_->awaitSend(hold);
    closeSocket();
}

bool TcpConnection::queueForSending(const void* data, std::size_t length) {
    if (state_ == State::Lost) return false;
    std::unique_lock hold(outgoing_->lock);
    // A large write goes to the system in the call, behind what is queued,
    // from the caller's buffer: copying it into the queue would cost more
    // than the call. Only what the system cannot take now is queued, for
    // the pump to send (sender.h says why). A send of the thread's on this
    // connection ends first, keeping the order.
    const bool sentInTheCall = state_ == State::Connected && length >= kSentInTheCall;
    if (sentInTheCall) outgoing_->awaitSend(hold);
    // A failed send is a loss the next pump reports.
    // Only this thread adds to the queues, so the sum cannot pass the bound
    // between this look and the append.
    const std::size_t everywhere = sender_.queuedEverywhere().load(std::memory_order_relaxed);
    if (!outgoing_->failure.empty() || length > kSendBound - outgoing_->bytes.size() ||
        length > kSendBoundEverywhere - std::min(everywhere, kSendBoundEverywhere)) {
        return false;
    }
    std::span<const unsigned char> bytes(static_cast<const unsigned char*>(data), length);
    // The connection sends, so the queue is its own (its pump's) first.
    if (sentInTheCall) sender_.handOver(outgoing_, SendQueue::Owner::Pump);
    if (sentInTheCall && outgoing_->sendHere(bytes) == SendQueue::Outcome::Failed) {
        sender_.noteFailure(outgoing_);
        return false;
    }
    outgoing_->append(bytes);
    if (sentInTheCall) {
        // What is left waits for room, which the pump watches for; all
        // sent, nobody needs to.
        if (outgoing_->bytes.empty()) sender_.handOver(outgoing_, SendQueue::Owner::Idle);
    } else if (state_ == State::Connected) {
        // While connecting, the connect's completion hands the bytes on.
        sender_.post(outgoing_);
    }
    hold.unlock();
    rewatch();
    return true;
}

bool TcpConnection::sendBeforeStop() {
    if (state_ != State::Connected) return false;
    std::string failure;
    bool left = false;
    {
        const std::lock_guard hold(outgoing_->lock);
        sender_.handOver(outgoing_, SendQueue::Owner::Pump);
        std::span<const unsigned char> nothingMore;
        if (outgoing_->sendHere(nothingMore) == SendQueue::Outcome::Failed) failure = outgoing_->failure;
        left = !outgoing_->bytes.empty();
    }
    if (!failure.empty()) lose(failure);
    return left;
}

std::size_t TcpConnection::resetIfUnsent() {
    const std::size_t left = queuedForSending();
    if (left == 0 || !socket_.valid()) return left;
    // A close with a zero linger time sends a reset and drops what the
    // system still holds.
    const linger abort{1, 0};
    setsockopt(socket_.descriptor(), SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
    resetOnClose_ = true;
    return left;
}

std::size_t TcpConnection::queuedForSending() const {
    const std::lock_guard hold(outgoing_->lock);
    return outgoing_->bytes.size();
}

bool TcpConnection::take(void* buffer, std::size_t length) {
    if (length > incoming_.size()) return false;
    incoming_.take(buffer, length);
    rewatch();
    return true;
}

}  // namespace tovra::platform::net
