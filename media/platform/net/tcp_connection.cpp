#include "platform/net/tcp_connection.h"

#include <sys/epoll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include "platform/log/log.h"

namespace tovra::platform::net {

namespace {

// Blocks handed to the system in one call: up to four megabytes.
constexpr std::size_t kPiecesPerSend = 16;

}  // namespace

TcpConnection::TcpConnection(Socket socket, const Endpoint& peer, State state, int& openConnections)
    : openConnections_(openConnections), socket_(std::move(socket)), peer_(peer), state_(state) {
    ++openConnections_;
}

TcpConnection::~TcpConnection() {
    --openConnections_;
    if (state_ == State::Connected && !outgoing_.empty()) send();
    // Explicitly: a copy of the descriptor in a child process between fork
    // and exec would otherwise keep it registered after the close.
    if (socket_.valid() && poller_ >= 0) epoll_ctl(poller_, EPOLL_CTL_DEL, socket_.descriptor(), nullptr);
}

void TcpConnection::watch(int poller, int handle) {
    poller_ = poller;
    handle_ = handle;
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
        case State::Connected:
            return (incoming_.size() < kReceiveBound ? EPOLLIN : 0u) | (outgoing_.empty() ? 0u : EPOLLOUT);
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
    if (state_ == State::Connected && !outgoing_.empty()) send();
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
}

void TcpConnection::receive() {
    while (state_ == State::Connected) {
        const std::size_t room = kReceiveBound - incoming_.size();
        if (room == 0) return;
        int available = 0;
        if (ioctl(socket_.descriptor(), FIONREAD, &available) != 0) available = 0;
        const std::span<unsigned char> space = incoming_.space(static_cast<std::size_t>(std::max(available, 1)));
        const std::size_t wanted = std::min(space.size(), room);
        const ssize_t received = recv(socket_.descriptor(), space.data(), wanted, MSG_DONTWAIT);
        const int error = errno;
        incoming_.commit(received > 0 ? static_cast<std::size_t>(received) : 0);
        if (received == 0) {
            lose("closed by the peer");
        } else if (received < 0 && error != EINTR) {
            if (error != EAGAIN && error != EWOULDBLOCK) lose(errorText(error));
            return;
        } else if (received > 0 && static_cast<std::size_t>(received) < wanted) {
            return;  // drained for now
        }
    }
}

void TcpConnection::send() {
    while (state_ == State::Connected && !outgoing_.empty()) {
        std::span<const unsigned char> pieces[kPiecesPerSend];
        iovec vectors[kPiecesPerSend];
        const std::size_t count = outgoing_.front(pieces, kPiecesPerSend);
        std::size_t offered = 0;
        for (std::size_t i = 0; i < count; ++i) {
            vectors[i] = {const_cast<unsigned char*>(pieces[i].data()), pieces[i].size()};
            offered += pieces[i].size();
        }
        msghdr message{};
        message.msg_iov = vectors;
        message.msg_iovlen = count;
        // MSG_NOSIGNAL: a peer that has gone makes this fail instead of
        // raising SIGPIPE.
        const ssize_t sent = sendmsg(socket_.descriptor(), &message, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent < 0) {
            if (errno == EINTR) continue;
            if (errno != EAGAIN && errno != EWOULDBLOCK) lose(errorText());
            return;
        }
        outgoing_.consume(static_cast<std::size_t>(sent));
        if (static_cast<std::size_t>(sent) < offered) return;  // the system is full for now
    }
}

void TcpConnection::lose(std::string_view why) {
    if (state_ == State::Connected) log::write("connection " + describe(peer_) + " lost: " + std::string(why));
    state_ = State::Lost;
    outgoing_.clear();
    if (poller_ >= 0) epoll_ctl(poller_, EPOLL_CTL_DEL, socket_.descriptor(), nullptr);
    socket_.close();
}

bool TcpConnection::queueForSending(const void* data, std::size_t length) {
    if (state_ == State::Lost || length > kSendBound - outgoing_.size()) return false;
    const auto* bytes = static_cast<const unsigned char*>(data);
    // With nothing queued before them the bytes go to the system straight
    // from the caller's buffer; only what it cannot take now is copied.
    if (state_ == State::Connected && outgoing_.empty() && length > 0) {
        const ssize_t sent = ::send(socket_.descriptor(), bytes, length, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent > 0) {
            bytes += sent;
            length -= static_cast<std::size_t>(sent);
        } else if (sent < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
            lose(errorText());
            return false;
        }
    }
    outgoing_.append(bytes, length);
    rewatch();
    return true;
}

bool TcpConnection::take(void* buffer, std::size_t length) {
    if (length > incoming_.size()) return false;
    incoming_.take(buffer, length);
    rewatch();
    return true;
}

}  // namespace tovra::platform::net
