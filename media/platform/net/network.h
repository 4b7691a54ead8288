// The network system beneath the tcp and udp exports: TCP connections as
// client and server and UDP sockets over IPv4, without threads.
//
// It starts on first use (before the window too) and stops in the
// platform's shut-down, closing everything. Progress is made by pump():
// one look at every socket with no waiting, which accepts, completes
// connects, sends what is queued, receives into the connections' buffers
// and notes what was lost. Every function here pumps once (after queuing,
// before looking), and so does every frame of the platform. The look is an
// epoll wait rather than a poll of the whole set, so that a server calling
// an export per connection each frame does not pay for every connection on
// every call.
#pragma once

#include <cstddef>

#include "platform/net/ipv4.h"

namespace tovra::platform::net {

// Connections open at once, accepted and connected together; beyond it new
// ones are closed at once.
constexpr int kMaxConnections = 1024;

bool running();
// Nothing when the network is not running.
void pump();
// Closes every connection, the listening socket and every UDP socket.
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

}  // namespace tovra::platform::net
