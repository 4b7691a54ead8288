/*
 * Runs TCP connections, one listening socket and UDP sockets without waiting for the network
 * during normal calls: pump() asks epoll what is ready, with no timeout, and lets the connections
 * move on. Many calls pump, so a program that keeps calling keeps its traffic going, while small
 * writes are left to the sending thread. connect(), listenOpen(), selfAddress() and udpOpen()
 * start the network when needed. Connections live in the handle table, and events, reports and
 * failed send queues name them by handle, so they are looked up again before use. New and lost
 * connections wait in queues for listenAccept() and lost().
 */
#include "platform/net/network.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <poll.h>
#include <sys/socket.h>

#include <cerrno>
#include <memory>
#include <string>

#include "platform/log/log.h"
#include "platform/net/tcp_connection.h"
#include "platform/net/udp_socket.h"
#include "platform/time/clock.h"

namespace tovra::platform::net {

namespace {

// The listening socket's mark among the events; connections are marked
// with their handles, which are positive ints.
constexpr std::uint64_t kListenerMark = ~std::uint64_t{0};

}  // namespace

Network::Running::Running() = default;

Network::Network(handles::HandleTable& handles) : handles_(handles) {}

// Its connections count themselves here: none may outlive it.
Network::~Network() { stop(); }

// The poller is made before running_ is filled, and a sender that does not start empties it again,
// so running_ is not left half started and a later call can try afresh.
Network::Running* Network::started() {
    if (!running_) {
        Socket poller(epoll_create1(EPOLL_CLOEXEC));
        if (!poller.valid()) {
            log::writeFailure("network cannot start: " + errorText());
            return nullptr;
        }
        running_.emplace();
        running_->poller = std::move(poller);
        if (!running_->sender.start()) {
            running_.reset();
            return nullptr;
        }
        log::write("network started");
    }
    return &*running_;
}

TcpConnection* Network::findConnection(int handle) const {
    return handles_.get<TcpConnection>(handle, handles::HandleKind::TcpConnection);
}

UdpSocket* Network::findUdpSocket(int handle) const {
    return handles_.get<UdpSocket>(handle, handles::HandleKind::UdpSocket);
}

// A connection lost before its accept was reported waits for that report,
// so that a program hears of it by accept first and by lost after.
void Network::noteLoss(int handle, TcpConnection& connection) {
    // The flag is set even when the report has to wait: listenAccept() finds it there and queues
    // the loss then.
    connection.lossToReport = true;
    if (!connection.acceptToReport) running_->lossesToReport.push_back(handle);
}

void Network::noteSendingFailures() {
    for (const std::shared_ptr<SendQueue>& queue : running_->sender.takeFailures()) {
        // The handle may name another connection by now, whose own queue
        // has not failed, or no connection at all.
        TcpConnection* connection = findConnection(queue->handle);
        if (connection && connection->loseIfSendingFailed()) noteLoss(queue->handle, *connection);
    }
}

void Network::acceptWaiting() {
    Running& network = *running_;
    // Limited, so that a rush of peers cannot keep the program's thread here. The listener is
    // watched level-triggered, so peers left in the backlog make it ready again at the next pump.
    for (int accepts = 0; accepts < kAcceptsPerPump; ++accepts) {
        sockaddr_in address{};
        // Set on each pass, as accept4() overwrites it with the size of the address it gave.
        socklen_t size = sizeof address;
        Socket accepted(accept4(network.listener.descriptor(), reinterpret_cast<sockaddr*>(&address), &size,
                                SOCK_NONBLOCK | SOCK_CLOEXEC));
        if (!accepted.valid()) {
            // These concern one attempt, and other peers may be waiting behind it. The attempt
            // still counts towards the limit, so the loop ends.
            if (errno == EINTR || errno == ECONNABORTED) continue;
            // An empty backlog is the normal end. A lasting failure, such as having no descriptors
            // left, would come back at each pump, so acceptFailing keeps it to one line until an
            // accept succeeds.
            if (errno != EAGAIN && errno != EWOULDBLOCK && !network.acceptFailing) {
                log::write("accepting a connection failed: " + errorText());
                network.acceptFailing = true;
            }
            return;
        }
        network.acceptFailing = false;
        const Endpoint peer = fromSocketAddress(address);
        // Tested after the accept, not before: a peer left in the backlog would keep the listener
        // ready and take up a place there.
        if (openConnections_ >= kMaxConnections) {
            refusals_.refused(describe(peer), static_cast<std::uint64_t>(time::microseconds() / 1000));
            continue;
        }
        auto connection = std::make_unique<TcpConnection>(std::move(accepted), peer, TcpConnection::State::Connected,
                                                          openConnections_, network.sender);
        // Taken before ownership moves into the table, and used below only once the handle is
        // known to be good, as a failed add leaves no connection to rely on.
        TcpConnection& made = *connection;
        const int handle = handles_.add(handles::HandleKind::TcpConnection, std::move(connection));
        if (handle < 0) {
            log::write("connection from " + describe(peer) + " closed: no handle left");
            continue;
        }
        // Has to follow the add, since the handle is the mark by which pump() finds the connection
        // of an event.
        made.watch(network.poller.descriptor(), handle);
        made.acceptToReport = true;
        network.acceptsToReport.push_back(handle);
    }
}

// The next live handle of a report queue whose flag is still set; the flag
// is cleared, so that each event is reported once.
int Network::nextReport(std::deque<int>& reports, bool TcpConnection::*toReport) {
    while (!reports.empty()) {
        const int handle = reports.front();
        reports.pop_front();
        TcpConnection* connection = findConnection(handle);
        // The connection may have been killed since it was queued, or its handle may name one with
        // nothing to report. With 5 and 7 queued and 5 killed, the call gives 7.
        if (connection && connection->*toReport) {
            connection->*toReport = false;
            return handle;
        }
    }
    return -1;
}

// Does nothing while the network is not running, so callers may pump without asking first.
void Network::pump() {
    if (!running_) return;
    Running& network = *running_;
    // First, so that the events below are not of a connection lost here.
    if (network.sender.hasFailures()) noteSendingFailures();
    ++pumps_;
    // lookToRead() measures from here when it decides whether to pump again.
    lastPump_ = time::microseconds();
    // The timeout of 0 makes this a look, not a wait. A failure gives -1, which skips the loop,
    // and events that do not fit in ready come with a later pump.
    const int count =
        epoll_wait(network.poller.descriptor(), network.ready.data(), static_cast<int>(network.ready.size()), 0);
    bool listenerReady = false;
    for (int i = 0; i < count; ++i) {
        const epoll_event& event = network.ready[i];
        if (event.data.u64 == kListenerMark) {
            // Accepting adds handles, so it is left until the events at hand, which name
            // connections that existed when epoll_wait() returned, have been dealt with.
            listenerReady = true;
            continue;
        }
        const int handle = static_cast<int>(event.data.u64);
        TcpConnection* connection = findConnection(handle);
        if (connection && connection->progress(event.events)) noteLoss(handle, *connection);
    }
    if (listenerReady && network.listener.valid()) acceptWaiting();
    refusals_.flush(static_cast<std::uint64_t>(time::microseconds() / 1000));
}

// Pumps when fewer bytes wait than are asked for, and then only if the last pump is at least
// kLookAgainAfter microseconds old. A read that finds its bytes costs no pump here, and a tight
// loop asking for more does not make a system call each time round.
TcpConnection* Network::lookToRead(int handle, std::size_t length) {
    TcpConnection* connection = findConnection(handle);
    if (running_ && (!connection || connection->waitingToBeRead() < length) &&
        time::microseconds() - lastPump_ >= kLookAgainAfter) {
        pump();
        // The pump may have accepted a connection under this handle, so an earlier null may be out
        // of date.
        connection = findConnection(handle);
    }
    return connection;
}

void Network::catchUpSending() {
    if (running_) running_->sender.sendListedHere();
}

// Lets the connections send what they hold until one shared deadline, then resets those with bytes
// left. The sending thread must have stopped before, as the sending is done here.
void Network::sendBeforeStop(const std::vector<int>& handles) {
    std::vector<TcpConnection*> sending;
    for (const int handle : handles) {
        if (TcpConnection* connection = findConnection(handle)) sending.push_back(connection);
    }
    const std::int64_t deadline = time::microseconds() + kSendingBeforeStop;
    std::vector<pollfd> full;
    for (;;) {
        // Sends before looking at the time, so there is one attempt in any case, and nothing is
        // polled when that is enough. Connections with no reason to wait longer drop out.
        std::erase_if(sending, [](TcpConnection* connection) { return !connection->sendBeforeStop(); });
        const std::int64_t left = deadline - time::microseconds();
        if (sending.empty() || left <= 0) break;
        full.clear();
        for (const TcpConnection* connection : sending) full.push_back({connection->pollable(), POLLOUT, 0});
        // Rounded up to whole milliseconds: 400 microseconds left give 1, where rounding down
        // would give 0 and spin until the deadline. An interrupted poll goes round again with the
        // time left reckoned anew.
        if (::poll(full.data(), full.size(), static_cast<int>((left + 999) / 1000)) < 0 && errno != EINTR) break;
    }
    std::size_t unsent = 0, reset = 0;
    // Goes over the handles rather than over sending, so that a connection that left the loop with
    // bytes still unsent is counted and reset as well.
    for (const int handle : handles) {
        TcpConnection* connection = findConnection(handle);
        const std::size_t left = connection ? connection->resetIfUnsent() : 0;
        unsent += left;
        reset += left > 0 ? 1 : 0;
    }
    if (reset > 0) {
        log::write("network stopped with " + std::to_string(unsent) + " bytes on " + std::to_string(reset) +
                   (reset == 1 ? " connection" : " connections") + " not sent: reset, so that their peers see the cut");
    }
}

void Network::stop() {
    // Makes a second call harmless, as when the destructor follows a stop() of the program's own.
    if (!running()) return;
    // From here on the program's thread alone sends.
    running_->sender.stop();
    // The handles are collected first and released later, as releasing them inside forEach() would
    // change the table during the walk.
    std::vector<int> connections, open;
    handles_.forEach(handles::HandleKind::TcpConnection,
                     [&connections](int handle, handles::HandleObject&) { connections.push_back(handle); });
    // Has to come before the releases, since it finds the connections by their handles.
    sendBeforeStop(connections);
    for (const handles::HandleKind kind : {handles::HandleKind::TcpConnection, handles::HandleKind::UdpSocket}) {
        handles_.forEach(kind, [&open](int handle, handles::HandleObject&) { open.push_back(handle); });
    }
    for (const int handle : open) handles_.release(handle);
    refusals_.flush(static_cast<std::uint64_t>(time::microseconds() / 1000), true);
    // After the releases, because the connections were given this sender when they were made.
    // Accepts and losses not yet reported go with it.
    running_.reset();
    log::write("network stopped");
}

// A handle says that the attempt has begun, not that the peer has answered: connectionState()
// gives 0 while it goes on, then 1 or -1.
int Network::connect(const Endpoint& peer) {
    Running* network = started();
    if (!network) return -1;
    const std::string failed = "connect to " + describe(peer) + " failed: ";
    // Accepted connections count towards the same limit.
    if (openConnections_ >= kMaxConnections) {
        log::writeFailure(failed + std::to_string(kMaxConnections) + " connections are open");
        return -1;
    }
    Socket socket = Socket::open(SOCK_STREAM);
    if (!socket.valid()) {
        log::writeFailure(failed + errorText());
        return -1;
    }
    // Stands if connect() finishes at once; an attempt still going on changes it below.
    auto state = TcpConnection::State::Connected;
    const sockaddr_in address = toSocketAddress(peer);
    if (::connect(socket.descriptor(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        // EINTR leaves the attempt going on, as EINPROGRESS does.
        if (errno != EINPROGRESS && errno != EINTR) {
            log::writeFailure(failed + errorText());
            return -1;
        }
        state = TcpConnection::State::Connecting;
    }
    auto connection =
        std::make_unique<TcpConnection>(std::move(socket), peer, state, openConnections_, network->sender);
    TcpConnection& made = *connection;
    const int handle = handles_.add(handles::HandleKind::TcpConnection, std::move(connection));
    if (handle < 0) {
        log::writeFailure(failed + "no handle left");
        return -1;
    }
    made.watch(network->poller.descriptor(), handle);
    // A peer that answers quickly, such as one on the same machine, may be noticed already by this
    // pump.
    pump();
    return handle;
}

int Network::listenOpen(int port) {
    Running* network = started();
    if (!network) return -1;
    pump();
    // One listener at a time: another port needs listenClose() first.
    if (network->listener.valid()) {
        log::writeFailure("listening on port " + std::to_string(port) + " refused: a listening socket is open");
        return -1;
    }
    Socket socket = Socket::open(SOCK_STREAM);
    // SO_REUSEADDR: a restarted server binds again at once, while
    // connections of its last run are still timing out.
    const int reuse = 1;
    epoll_event interest{};
    interest.events = EPOLLIN;
    interest.data.u64 = kListenerMark;
    // The chain stops at the first step that fails, so errno still belongs to that step when the
    // line is written. The socket joins the poller after listen(), as epoll reports a hang-up for
    // a stream socket that is neither listening nor connected.
    if (!socket.valid() || setsockopt(socket.descriptor(), SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse) != 0 ||
        !socket.bindAll(port) || ::listen(socket.descriptor(), SOMAXCONN) != 0 ||
        epoll_ctl(network->poller.descriptor(), EPOLL_CTL_ADD, socket.descriptor(), &interest) != 0) {
        log::writeFailure("listening on port " + std::to_string(port) + " failed: " + errorText());
        return -1;
    }
    // Kept once each step has worked, so a failed call leaves no listener behind and can be
    // repeated.
    network->listener = std::move(socket);
    return 0;
}

int Network::listenAccept() {
    if (!running()) return -1;
    pump();
    const int handle = nextReport(running_->acceptsToReport, &TcpConnection::acceptToReport);
    // This loss was held back by noteLoss() and can be queued now. If connection 12 came and went
    // within one pump, listenAccept() gives 12 first and lost() gives 12 after it.
    if (TcpConnection* connection = findConnection(handle); connection && connection->lossToReport) {
        running_->lossesToReport.push_back(handle);
    }
    return handle;
}

int Network::listenClose() {
    if (!running()) return -1;
    // Takes in peers already waiting in the backlog, up to the limit of one pump; listenAccept()
    // still reports them after the listener is closed.
    pump();
    Running& network = *running_;
    if (network.listener.valid()) {
        epoll_ctl(network.poller.descriptor(), EPOLL_CTL_DEL, network.listener.descriptor(), nullptr);
        network.listener.close();
    }
    // Also 0 when there was no listener to close.
    return 0;
}

int Network::connectionState(int handle) {
    pump();
    const TcpConnection* connection = findConnection(handle);
    if (!connection) return -1;
    switch (connection->state()) {
        case TcpConnection::State::Connecting:
            return 0;
        case TcpConnection::State::Connected:
            return 1;
        // A lost connection gives the same -1 as a handle that names no connection.
        case TcpConnection::State::Lost:
            break;
    }
    return -1;
}

// Small writes do not pump: the sending thread takes their bytes, and a
// frame of answers costs the program's thread no system call. A large
// write pumps after its send, as the pump then sends what the system did
// not take, once the other end of a pair in the same process has read.
int Network::write(int handle, const void* data, std::size_t length) {
    TcpConnection* connection = findConnection(handle);
    const bool queued = connection && connection->queueForSending(data, length);
    if (length >= TcpConnection::kSentInTheCall) pump();
    // 0 means that the bytes were taken for sending, not that the peer has them.
    return queued ? 0 : -1;
}

int Network::queuedForSending(int handle) {
    pump();
    const TcpConnection* connection = findConnection(handle);
    return connection ? static_cast<int>(connection->queuedForSending()) : -1;
}

// Pumps first, so that bytes which have just arrived are counted.
int Network::waitingToBeRead(int handle) {
    pump();
    const TcpConnection* connection = findConnection(handle);
    return connection ? static_cast<int>(connection->waitingToBeRead()) : -1;
}

// The result is 0 or -1, not a number of bytes; waitingToBeRead() tells how many can be asked for.
int Network::read(int handle, void* buffer, std::size_t length) {
    TcpConnection* connection = lookToRead(handle, length);
    const bool taken = connection && connection->take(buffer, length);
    // As after a large write: the room the read made lets a bulk transfer
    // move on now, which matters most between two ends in one process.
    if (taken && length >= TcpConnection::kSentInTheCall) pump();
    return taken ? 0 : -1;
}

int Network::kill(int handle) {
    // The lookup goes by kind, so the handle of a UDP socket is not released here.
    if (!findConnection(handle)) return -1;
    // A report still queued for this handle is passed over by nextReport(), so the program does
    // not hear of a loss it caused itself.
    handles_.release(handle);
    pump();
    return 0;
}

// -1 means that there is nothing to report, or that the network is not running. A loss whose
// accept is still unreported is not in this queue yet.
int Network::lost() {
    if (!running()) return -1;
    pump();
    return nextReport(running_->lossesToReport, &TcpConnection::lossToReport);
}

int Network::selfAddress(Ipv4Address& address) {
    if (!started()) return -1;
    pump();
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0) {
        log::writeFailure("listing the network interfaces failed: " + errorText());
        return -1;
    }
    // Stays the answer when no other IPv4 interface is up.
    address.bytes = {127, 0, 0, 1};
    for (const ifaddrs* entry = interfaces; entry; entry = entry->ifa_next) {
        // An entry may have no address, so the pointer is tested before the family, and the family
        // before the cast below. The first match in the system's order is taken.
        if (entry->ifa_addr && entry->ifa_addr->sa_family == AF_INET && (entry->ifa_flags & IFF_UP) &&
            !(entry->ifa_flags & IFF_LOOPBACK)) {
            address = fromSocketAddress(*reinterpret_cast<const sockaddr_in*>(entry->ifa_addr)).address;
            break;
        }
    }
    freeifaddrs(interfaces);
    return 0;
}

int Network::peerAddress(int handle, Ipv4Address& address) {
    // The address is known from the start: no look at the system.
    const TcpConnection* connection = findConnection(handle);
    // A lost connection still has its address here until its handle is released.
    if (!connection) return -1;
    address = connection->peer().address;
    return 0;
}

int Network::udpOpen(int port) {
    if (!started()) return -1;
    pump();
    Socket socket = Socket::open(SOCK_DGRAM);
    if (!socket.valid() || !socket.bindAll(port)) {
        log::writeFailure("UDP socket on port " + std::to_string(port) + " failed: " + errorText());
        return -1;
    }
    // UDP sockets are not put on the poller here: udpRead() and udpWaiting() ask the socket
    // itself. When no handle is left, the table's negative result goes straight to the caller.
    return handles_.add(handles::HandleKind::UdpSocket, std::make_unique<UdpSocket>(std::move(socket)));
}

int Network::udpWrite(int handle, const Endpoint& to, const void* data, std::size_t length) {
    // The pump is for the TCP connections, which thus move on even while the program makes UDP
    // calls alone.
    pump();
    UdpSocket* socket = findUdpSocket(handle);
    return socket ? socket->send(to, data, length) : -1;
}

int Network::udpRead(int handle, Endpoint& sender, void* buffer, std::size_t length) {
    pump();
    UdpSocket* socket = findUdpSocket(handle);
    return socket ? socket->receive(sender, buffer, length) : -1;
}

int Network::udpWaiting(int handle) {
    // Unlike udpOpen(), asking does not start the network.
    if (!running()) return -1;
    pump();
    const UdpSocket* socket = findUdpSocket(handle);
    return socket ? socket->waiting() : -1;
}

}  // namespace tovra::platform::net
