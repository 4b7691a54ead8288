// The network family in a web browser, which gives a page no TCP or UDP
// sockets: every call fails as the exports' failure value, with one log
// line saying why, and nothing waits.
#pragma once

#include <cstddef>

#include "platform/handles/handle_table.h"
#include "platform/net/ipv4.h"

namespace tovra::platform::net {

class Network {
public:
    explicit Network(handles::HandleTable&) {}
    Network(const Network&) = delete;
    Network& operator=(const Network&) = delete;

    bool running() const { return false; }
    void pump() {}
    void catchUpSending() {}
    void stop() {}

    int connect(const Endpoint&) { return unavailable(); }
    int listenOpen(int) { return unavailable(); }
    int listenAccept() { return unavailable(); }
    int listenClose() { return unavailable(); }
    int connectionState(int) { return unavailable(); }
    int write(int, const void*, std::size_t) { return unavailable(); }
    int queuedForSending(int) { return unavailable(); }
    int waitingToBeRead(int) { return unavailable(); }
    int read(int, void*, std::size_t) { return unavailable(); }
    int kill(int) { return unavailable(); }
    int lost() { return unavailable(); }
    int selfAddress(Ipv4Address&) { return unavailable(); }
    int peerAddress(int, Ipv4Address&) { return unavailable(); }

    int udpOpen(int) { return unavailable(); }
    int udpWrite(int, const Endpoint&, const void*, std::size_t) { return unavailable(); }
    int udpRead(int, Endpoint&, void*, std::size_t) { return unavailable(); }
    int udpWaiting(int) { return unavailable(); }

private:
    // Logs the line and gives -1.
    static int unavailable();
};

}  // namespace tovra::platform::net
