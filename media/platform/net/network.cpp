#include "platform/net/network.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/epoll.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/handles/handle_table.h"
#include "platform/log/log.h"
#include "platform/net/socket.h"
#include "platform/net/tcp_connection.h"
#include "platform/net/udp_socket.h"

namespace tovra::platform::net {

namespace {

// The listening socket's mark among the events; connections are marked
// with their handles, which are positive ints.
constexpr std::uint64_t kListenerMark = ~std::uint64_t{0};

struct Network {
    Socket poller;  // the epoll instance every open socket is registered with
    Socket listener;
    // Handles to report, in the order their events came. A killed
    // connection's entry is passed over when its turn comes.
    std::deque<int> acceptsToReport, lossesToReport;
    // Room for every connection and the listener to be ready at once.
    std::vector<epoll_event> ready = std::vector<epoll_event>(kMaxConnections + 1);
    // An accept that keeps failing (no descriptors left) is logged once.
    bool acceptFailing = false;
};

std::optional<Network>& networkState() {
    static std::optional<Network> network;
    return network;
}

// The running network, started if need be; null when it cannot start.
Network* started() {
    std::optional<Network>& network = networkState();
    if (!network) {
        Socket poller(epoll_create1(EPOLL_CLOEXEC));
        if (!poller.valid()) {
            log::write("network cannot start: " + errorText());
            return nullptr;
        }
        network.emplace();
        network->poller = std::move(poller);
        log::write("network started");
    }
    return &*network;
}

TcpConnection* findConnection(int handle) {
    return handleTable().get<TcpConnection>(handle, HandleKind::TcpConnection);
}

UdpSocket* findUdpSocket(int handle) { return handleTable().get<UdpSocket>(handle, HandleKind::UdpSocket); }

int connectionCount() {
    int count = 0;
    handleTable().forEach(HandleKind::TcpConnection, [&count](int, HandleObject&) { ++count; });
    return count;
}

// A connection lost before its accept was reported waits for that report,
// so that a program hears of it by accept first and by lost after.
void noteLoss(Network& network, int handle, TcpConnection& connection) {
    connection.lossToReport = true;
    if (!connection.acceptToReport) network.lossesToReport.push_back(handle);
}

void acceptWaiting(Network& network) {
    int open = connectionCount();
    for (;;) {
        sockaddr_in address{};
        socklen_t size = sizeof address;
        Socket accepted(accept4(network.listener.descriptor(), reinterpret_cast<sockaddr*>(&address), &size,
                                SOCK_NONBLOCK | SOCK_CLOEXEC));
        if (!accepted.valid()) {
            if (errno == EINTR || errno == ECONNABORTED) continue;
            if (errno != EAGAIN && errno != EWOULDBLOCK && !network.acceptFailing) {
                log::write("accepting a connection failed: " + errorText());
                network.acceptFailing = true;
            }
            return;
        }
        network.acceptFailing = false;
        const Endpoint peer = fromSocketAddress(address);
        if (open >= kMaxConnections) {
            log::write("connection from " + describe(peer) + " closed: " + std::to_string(kMaxConnections) +
                       " connections are open");
            continue;
        }
        auto connection = std::make_unique<TcpConnection>(std::move(accepted), peer, TcpConnection::State::Connected);
        TcpConnection& made = *connection;
        const int handle = handleTable().add(HandleKind::TcpConnection, std::move(connection));
        if (handle < 0) {
            log::write("connection from " + describe(peer) + " closed: no handle left");
            continue;
        }
        made.watch(network.poller.descriptor(), handle);
        made.acceptToReport = true;
        network.acceptsToReport.push_back(handle);
        ++open;
    }
}

// The next live handle of a report queue whose flag is still set; the flag
// is cleared, so that each event is reported once.
int nextReport(std::deque<int>& reports, bool TcpConnection::*toReport) {
    while (!reports.empty()) {
        const int handle = reports.front();
        reports.pop_front();
        TcpConnection* connection = findConnection(handle);
        if (connection && connection->*toReport) {
            connection->*toReport = false;
            return handle;
        }
    }
    return -1;
}

}  // namespace

bool running() { return networkState().has_value(); }

void pump() {
    std::optional<Network>& state = networkState();
    if (!state) return;
    Network& network = *state;
    const int count =
        epoll_wait(network.poller.descriptor(), network.ready.data(), static_cast<int>(network.ready.size()), 0);
    bool listenerReady = false;
    for (int i = 0; i < count; ++i) {
        const epoll_event& event = network.ready[i];
        if (event.data.u64 == kListenerMark) {
            listenerReady = true;
            continue;
        }
        const int handle = static_cast<int>(event.data.u64);
        TcpConnection* connection = findConnection(handle);
        if (connection && connection->progress(event.events)) noteLoss(network, handle, *connection);
    }
    if (listenerReady && network.listener.valid()) acceptWaiting(network);
}

void stop() {
    if (!running()) return;
    std::vector<int> handles;
    for (const HandleKind kind : {HandleKind::TcpConnection, HandleKind::UdpSocket}) {
        handleTable().forEach(kind, [&handles](int handle, HandleObject&) { handles.push_back(handle); });
    }
    for (const int handle : handles) handleTable().release(handle);
    networkState().reset();
    log::write("network stopped");
}

int connect(const Endpoint& peer) {
    Network* network = started();
    if (!network) return -1;
    const std::string failed = "connect to " + describe(peer) + " failed: ";
    if (connectionCount() >= kMaxConnections) {
        log::write(failed + std::to_string(kMaxConnections) + " connections are open");
        return -1;
    }
    Socket socket = Socket::open(SOCK_STREAM);
    if (!socket.valid()) {
        log::write(failed + errorText());
        return -1;
    }
    auto state = TcpConnection::State::Connected;
    const sockaddr_in address = toSocketAddress(peer);
    if (::connect(socket.descriptor(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        // EINTR leaves the attempt going on, as EINPROGRESS does.
        if (errno != EINPROGRESS && errno != EINTR) {
            log::write(failed + errorText());
            return -1;
        }
        state = TcpConnection::State::Connecting;
    }
    auto connection = std::make_unique<TcpConnection>(std::move(socket), peer, state);
    TcpConnection& made = *connection;
    const int handle = handleTable().add(HandleKind::TcpConnection, std::move(connection));
    if (handle < 0) {
        log::write(failed + "no handle left");
        return -1;
    }
    made.watch(network->poller.descriptor(), handle);
    pump();
    return handle;
}

int listenOpen(int port) {
    Network* network = started();
    if (!network) return -1;
    pump();
    if (network->listener.valid()) {
        log::write("listening on port " + std::to_string(port) + " refused: a listening socket is open");
        return -1;
    }
    Socket socket = Socket::open(SOCK_STREAM);
    // SO_REUSEADDR: a restarted server binds again at once, while
    // connections of its last run are still timing out.
    const int reuse = 1;
    epoll_event interest{};
    interest.events = EPOLLIN;
    interest.data.u64 = kListenerMark;
    if (!socket.valid() || setsockopt(socket.descriptor(), SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse) != 0 ||
        !socket.bindAll(port) || ::listen(socket.descriptor(), SOMAXCONN) != 0 ||
        epoll_ctl(network->poller.descriptor(), EPOLL_CTL_ADD, socket.descriptor(), &interest) != 0) {
        log::write("listening on port " + std::to_string(port) + " failed: " + errorText());
        return -1;
    }
    network->listener = std::move(socket);
    return 0;
}

int listenAccept() {
    if (!running()) return -1;
    pump();
    Network& network = *networkState();
    const int handle = nextReport(network.acceptsToReport, &TcpConnection::acceptToReport);
    if (TcpConnection* connection = findConnection(handle); connection && connection->lossToReport) {
        network.lossesToReport.push_back(handle);
    }
    return handle;
}

int listenClose() {
    if (!running()) return -1;
    pump();
    Network& network = *networkState();
    if (network.listener.valid()) {
        epoll_ctl(network.poller.descriptor(), EPOLL_CTL_DEL, network.listener.descriptor(), nullptr);
        network.listener.close();
    }
    return 0;
}

int connectionState(int handle) {
    pump();
    const TcpConnection* connection = findConnection(handle);
    if (!connection) return -1;
    switch (connection->state()) {
        case TcpConnection::State::Connecting:
            return 0;
        case TcpConnection::State::Connected:
            return 1;
        case TcpConnection::State::Lost:
            break;
    }
    return -1;
}

int write(int handle, const void* data, std::size_t length) {
    TcpConnection* connection = findConnection(handle);
    const bool queued = connection && connection->queueForSending(data, length);
    pump();
    return queued ? 0 : -1;
}

int queuedForSending(int handle) {
    pump();
    const TcpConnection* connection = findConnection(handle);
    return connection ? static_cast<int>(connection->queuedForSending()) : -1;
}

int waitingToBeRead(int handle) {
    pump();
    const TcpConnection* connection = findConnection(handle);
    return connection ? static_cast<int>(connection->waitingToBeRead()) : -1;
}

int read(int handle, void* buffer, std::size_t length) {
    pump();
    TcpConnection* connection = findConnection(handle);
    return connection && connection->take(buffer, length) ? 0 : -1;
}

int kill(int handle) {
    if (!findConnection(handle)) return -1;
    handleTable().release(handle);
    pump();
    return 0;
}

int lost() {
    if (!running()) return -1;
    pump();
    return nextReport(networkState()->lossesToReport, &TcpConnection::lossToReport);
}

int selfAddress(Ipv4Address& address) {
    if (!started()) return -1;
    pump();
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0) {
        log::write("listing the network interfaces failed: " + errorText());
        return -1;
    }
    address.bytes = {127, 0, 0, 1};
    for (const ifaddrs* entry = interfaces; entry; entry = entry->ifa_next) {
        if (entry->ifa_addr && entry->ifa_addr->sa_family == AF_INET && (entry->ifa_flags & IFF_UP) &&
            !(entry->ifa_flags & IFF_LOOPBACK)) {
            address = fromSocketAddress(*reinterpret_cast<const sockaddr_in*>(entry->ifa_addr)).address;
            break;
        }
    }
    freeifaddrs(interfaces);
    return 0;
}

int peerAddress(int handle, Ipv4Address& address) {
    pump();
    const TcpConnection* connection = findConnection(handle);
    if (!connection) return -1;
    address = connection->peer().address;
    return 0;
}

int udpOpen(int port) {
    if (!started()) return -1;
    pump();
    Socket socket = Socket::open(SOCK_DGRAM);
    if (!socket.valid() || !socket.bindAll(port)) {
        log::write("UDP socket on port " + std::to_string(port) + " failed: " + errorText());
        return -1;
    }
    return handleTable().add(HandleKind::UdpSocket, std::make_unique<UdpSocket>(std::move(socket)));
}

int udpWrite(int handle, const Endpoint& to, const void* data, std::size_t length) {
    pump();
    UdpSocket* socket = findUdpSocket(handle);
    return socket ? socket->send(to, data, length) : -1;
}

int udpRead(int handle, Endpoint& sender, void* buffer, std::size_t length) {
    pump();
    UdpSocket* socket = findUdpSocket(handle);
    return socket ? socket->receive(sender, buffer, length) : -1;
}

int udpWaiting(int handle) {
    if (!running()) return -1;
    pump();
    const UdpSocket* socket = findUdpSocket(handle);
    return socket ? socket->waiting() : -1;
}

}  // namespace tovra::platform::net
