// The network system beneath the tcp and udp exports: TCP connections as
// client and server and UDP sockets over IPv4.
//
// It works without the window: it starts on first use and stops at
// dxlib_window_exit, closing everything, to start again on the next use.
// Progress is made by pump(): one look at every socket with no waiting,
// which accepts, completes connects, receives into the connections' buffers
// and notes what was lost, and sends what large writes left queued. Every
// frame of the platform pumps, and so does every function here before it
// looks (write() only after a large write), but for two: read() pumps only
// when fewer bytes wait than it asks for and no pump was made in the last
// kLookAgainAfter, and after a large read, as the room it made lets a bulk
// transfer move on; peerAddress() not at all. The frame's pump has received
// what had come for every connection, so a server that reads each of its
// connections once a frame makes one system call for all of them, not one
// per read. The look is an epoll wait rather than a poll of the whole set,
// so that it costs what is ready, not what is open.
//
// Small writes are sent elsewhere: write() queues the bytes and the
// network's sending thread (sender.h) hands them to the system, so that a
// frame answering many connections does not wait on the system's delivery
// of each answer. Everything else stays on the program's thread, which
// sends itself large writes and what they leave, a connection's last bytes
// when it closes, and once a frame what the thread has not started on yet.
#pragma once

#include <sys/epoll.h>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "platform/handles/handle_table.h"
#include "platform/net/ipv4.h"
#include "platform/net/refusal_log.h"
#include "platform/net/sender.h"
#include "platform/net/socket.h"

namespace tovra::platform::net {

class TcpConnection;
class UdpSocket;

// Connections open at once, accepted and connected together; beyond it new
// ones are closed at once.
constexpr int kMaxConnections = 1024;
// Connections accepted in one pump at the most, so that a burst of connects
// is spread over frames; the rest wait in the listening socket's backlog.
constexpr int kAcceptsPerPump = 64;
// How long stop() goes on handing queued bytes to the system, in
// microseconds.
constexpr std::int64_t kSendingBeforeStop = 1'000'000;
// A read that finds fewer bytes than it asks for pumps once this many
// microseconds have passed since the last pump: a program that waits for
// bytes in a loop of reads gets them as soon, and one that reads many idle
// connections in a frame does not make a system call for each.
constexpr std::int64_t kLookAgainAfter = 50;

class Network {
public:
    // Connections and sockets go into that table.
    explicit Network(handles::HandleTable& handles);
    ~Network();
    Network(const Network&) = delete;
    Network& operator=(const Network&) = delete;

    bool running() const { return running_.has_value(); }
    // Nothing when the network is not running.
    void pump();
    // The pumps made since the network was made, which is what a frame
    // costs the program's thread in waits on the system.
    std::uint64_t pumps() const { return pumps_; }
    // Once a frame, beside pump(): what the sending thread has not started
    // on yet is sent here (Sender::sendListedHere).
    void catchUpSending();
    // Closes every connection, the listening socket and every UDP socket,
    // and ends the sending thread. What is queued is handed to the system
    // for up to kSendingBeforeStop first; the connections whose bytes did
    // not all go are reset, and one line of the log counts those bytes.
    void stop();

    // TCP. Handles, or -1; the results are the exports'.
    int connect(const Endpoint& peer);
    int listenOpen(int port);
    int listenAccept();
    int listenClose();
    int connectionState(int handle);
    int write(int handle, const void* data, std::size_t length);
    int queuedForSending(int handle);
    int waitingToBeRead(int handle);
    int read(int handle, void* buffer, std::size_t length);
    int kill(int handle);
    int lost();
    int selfAddress(Ipv4Address& address);
    int peerAddress(int handle, Ipv4Address& address);

    // UDP.
    int udpOpen(int port);
    int udpWrite(int handle, const Endpoint& to, const void* data, std::size_t length);
    int udpRead(int handle, Endpoint& sender, void* buffer, std::size_t length);
    int udpWaiting(int handle);

private:
    struct Running {
        Running();      // out of line: clang asks for it while Network is still incomplete
        Socket poller;  // the epoll instance every open socket is registered with
        Socket listener;
        // Handles to report, in the order their events came. A killed
        // connection's entry is passed over when its turn comes.
        std::deque<int> acceptsToReport, lossesToReport;
        // Room for every connection and the listener to be ready at once.
        std::vector<epoll_event> ready = std::vector<epoll_event>(kMaxConnections + 1);
        // An accept that keeps failing (no descriptors left) is logged once.
        bool acceptFailing = false;
        // Last, so that it stops first, after every connection has gone.
        Sender sender;
    };

    // The running network, started if need be; null when it cannot start.
    Running* started();
    TcpConnection* findConnection(int handle) const;
    UdpSocket* findUdpSocket(int handle) const;
    void noteLoss(int handle, TcpConnection& connection);
    void noteSendingFailures();
    void acceptWaiting();
    void sendBeforeStop(const std::vector<int>& handles);
    int nextReport(std::deque<int>& reports, bool TcpConnection::*toReport);
    // For a read of `length` bytes: the connection, after a pump when fewer
    // wait and the last pump is older than kLookAgainAfter.
    TcpConnection* lookToRead(int handle, std::size_t length);

    handles::HandleTable& handles_;
    std::optional<Running> running_;
    // Every TCP connection alive, lost or not, counted by the connections
    // themselves.
    int openConnections_ = 0;
    std::uint64_t pumps_ = 0;
    std::int64_t lastPump_ = 0;  // microseconds
    RefusalLog refusals_{kMaxConnections};
};

}  // namespace tovra::platform::net
