// The TCP exports through the real library on 127.0.0.1: connecting,
// serving, the read and write buffers and their bounds, and what is
// reported when a peer goes.
#include <gtest/gtest.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "network_support.h"
#include "window_fixture.h"

namespace {

using namespace std::chrono_literals;
using tovra::test::allowDescriptors;
using tovra::test::awaitReport;
using tovra::test::Descriptor;
using tovra::test::Listener;
using tovra::test::openLibraryServer;
using tovra::test::pattern;
using tovra::test::waitFor;

constexpr int kReceiveBound = 16 * 1024 * 1024;
constexpr int kSendBound = 64 * 1024 * 1024;
constexpr std::size_t kSendBoundEverywhere = 256 << 20;

class TcpTest : public tovra::test::WindowTest {
protected:
    // No more reports come while the library is pumped for a while.
    static void expectNoMoreLosses() {
        for (int i = 0; i < 50; ++i) {
            ASSERT_EQ(dxlib_tcp_lost(), -1);
            std::this_thread::sleep_for(1ms);
        }
    }
    // A library connection to a peer socket of the test's own.
    struct ToPeer {
        int handle = -1;
        Descriptor peer;
    };
    static ToPeer connectToPeer() {
        const Listener listener;
        ToPeer pair;
        pair.handle = dxlib_tcp_client_open(listener.port, 127, 0, 0, 1);
        pair.peer = listener.accept();
        EXPECT_TRUE(waitFor([&] { return dxlib_tcp_is_connect(pair.handle) == 1; }));
        return pair;
    }
    // Everything the library has waiting, once `size` bytes have come.
    static std::vector<unsigned char> readWhenWaiting(int handle, int size) {
        std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
        EXPECT_TRUE(waitFor([&] { return dxlib_tcp_read_incomplete_size(handle) >= size; }));
        EXPECT_EQ(dxlib_tcp_read(handle, bytes.data(), size), 0);
        return bytes;
    }
};

// ---- Connecting ------------------------------------------------------------

TEST_F(TcpTest, ClientOpenMasksEachAddressArgumentToItsLowByte) {
    struct Address {
        int ip1, ip2, ip3, ip4;
    };
    const Address spellings[] = {{127, 0, 0, 1}, {127 + 256, 256, -256, 1 + 512}, {-129, 0x7F00, 0, 0x101}};
    const Listener listener;
    ASSERT_GT(listener.port, 0);
    for (const auto& [ip1, ip2, ip3, ip4] : spellings) {
        SCOPED_TRACE(std::to_string(ip1) + " " + std::to_string(ip2) + " " + std::to_string(ip3) + " " +
                     std::to_string(ip4));
        const int handle = dxlib_tcp_client_open(listener.port, ip1, ip2, ip3, ip4);
        ASSERT_GE(handle, 0);
        const Descriptor peer = listener.accept();
        EXPECT_TRUE(peer.valid());
        EXPECT_TRUE(waitFor([&] { return dxlib_tcp_is_connect(handle) == 1; }));
        EXPECT_EQ(tovra::test::peerAddress(handle), (std::vector<int>{127, 0, 0, 1}));
        EXPECT_EQ(dxlib_tcp_kill(handle), 0);
    }
}

// A listener whose one-place queue is taken drops the handshake until the
// test accepts, so the connection is seen being made; what was written
// meanwhile goes once it is made.
TEST_F(TcpTest, IsConnectIsZeroWhileTheConnectionIsMadeThenOne) {
    const Listener listener(0);
    ASSERT_GT(listener.port, 0);
    const Descriptor first = tovra::test::connectTo(listener.port);
    ASSERT_TRUE(first.valid());

    const int handle = dxlib_tcp_client_open(listener.port, 127, 0, 0, 1);
    ASSERT_GE(handle, 0);
    const std::string hello = "hello";
    EXPECT_EQ(dxlib_tcp_write(handle, hello.data(), static_cast<int>(hello.size())), 0);
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(dxlib_tcp_is_connect(handle), 0);
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_EQ(dxlib_tcp_write_incomplete_size(handle), static_cast<int>(hello.size()));

    const Descriptor taken = listener.accept();
    const Descriptor peer = listener.accept();
    ASSERT_TRUE(peer.valid());
    EXPECT_TRUE(waitFor([&] { return dxlib_tcp_is_connect(handle) == 1; }));
    std::vector<unsigned char> received;
    EXPECT_TRUE(waitFor([&] {
        dxlib_tcp_write_incomplete_size(handle);
        return tovra::test::receiveSome(peer.get(), received) != 1 || received.size() >= hello.size();
    }));
    EXPECT_EQ(std::string(received.begin(), received.end()), hello);
    EXPECT_EQ(dxlib_tcp_write_incomplete_size(handle), 0);
    EXPECT_EQ(dxlib_tcp_lost(), -1);
}

TEST_F(TcpTest, RefusedConnectIsMinusOneForIsConnectAndReportedOnceByLost) {
    const int port = tovra::test::freePort();
    ASSERT_GT(port, 0);
    const int handle = dxlib_tcp_client_open(port, 127, 0, 0, 1);
    ASSERT_GE(handle, 0);
    EXPECT_EQ(awaitReport(dxlib_tcp_lost), handle);
    EXPECT_EQ(dxlib_tcp_is_connect(handle), -1);
    const char byte = 'x';
    EXPECT_EQ(dxlib_tcp_write(handle, &byte, 1), -1);
    expectNoMoreLosses();
    EXPECT_EQ(dxlib_tcp_kill(handle), 0);
}

TEST_F(TcpTest, PortsOutsideZeroTo65535AreRefusedAtOnce) {
    for (const int port : {-1, 65536, 1 << 20}) {
        SCOPED_TRACE(port);
        EXPECT_EQ(dxlib_tcp_client_open(port, 127, 0, 0, 1), -1);
        EXPECT_EQ(dxlib_tcp_server_listen_open(port), -1);
    }
}

// ---- The library's server ----------------------------------------------------

TEST_F(TcpTest, ClientOfTheLibrarysOwnServerTalksBothWays) {
    const auto [client, server] = tovra::test::connectToLibraryServer();
    ASSERT_GE(client, 0);
    ASSERT_GE(server, 0);
    EXPECT_NE(server, client);
    EXPECT_EQ(dxlib_tcp_is_connect(client), 1);
    EXPECT_EQ(dxlib_tcp_is_connect(server), 1);
    EXPECT_EQ(dxlib_tcp_server_listen_accept(), -1);

    const std::vector<unsigned char> question = pattern(1000), answer = pattern(3000, 1000);
    EXPECT_EQ(dxlib_tcp_write(client, question.data(), 1000), 0);
    EXPECT_EQ(readWhenWaiting(server, 1000), question);
    EXPECT_EQ(dxlib_tcp_write(server, answer.data(), 3000), 0);
    EXPECT_EQ(readWhenWaiting(client, 3000), answer);

    EXPECT_EQ(tovra::test::peerAddress(server), (std::vector<int>{127, 0, 0, 1}));

    // Killing one side is a loss for the other, not for itself.
    EXPECT_EQ(dxlib_tcp_kill(client), 0);
    EXPECT_EQ(awaitReport(dxlib_tcp_lost), server);
    expectNoMoreLosses();
}

TEST_F(TcpTest, OnlyOneListeningSocketAndARestartedServerBindsAgainAtOnce) {
    const int port = openLibraryServer();
    ASSERT_GT(port, 0);
    EXPECT_EQ(dxlib_tcp_server_listen_open(port), -1);
    EXPECT_EQ(dxlib_tcp_server_listen_open(tovra::test::freePort()), -1);

    // The server closes first, so its side of the connection waits in
    // TIME_WAIT on the listening port.
    const Descriptor peer = tovra::test::connectTo(port);
    ASSERT_TRUE(peer.valid());
    const int server = awaitReport(dxlib_tcp_server_listen_accept);
    ASSERT_GE(server, 0);
    EXPECT_EQ(dxlib_tcp_kill(server), 0);
    std::vector<unsigned char> ignored;
    EXPECT_TRUE(waitFor([&] { return tovra::test::receiveSome(peer.get(), ignored) == 0; }));

    EXPECT_EQ(dxlib_tcp_server_listen_close(), 0);
    EXPECT_EQ(dxlib_tcp_server_listen_open(port), 0);
    const Descriptor again = tovra::test::connectTo(port);
    EXPECT_TRUE(again.valid());
    EXPECT_GE(awaitReport(dxlib_tcp_server_listen_accept), 0);
    // Closing the listening socket is never a loss.
    EXPECT_EQ(dxlib_tcp_server_listen_close(), 0);
    expectNoMoreLosses();
}

TEST_F(TcpTest, FiveHundredConnectionsAreEachAcceptedOnceAndEachLossReportedOnce) {
    constexpr int kConnections = 500;
    const int port = openLibraryServer();
    ASSERT_GT(port, 0);
    std::vector<Descriptor> peers;
    std::set<int> accepted;
    for (int i = 0; i < kConnections; ++i) {
        peers.push_back(tovra::test::connectTo(port));
        ASSERT_TRUE(peers.back().valid());
        // Accept as they come, as a server would between its frames.
        if (i % 7 == 0) {
            for (int handle; (handle = dxlib_tcp_server_listen_accept()) != -1;) {
                EXPECT_TRUE(accepted.insert(handle).second) << handle;
            }
        }
    }
    EXPECT_TRUE(waitFor([&] {
        for (int handle; (handle = dxlib_tcp_server_listen_accept()) != -1;) {
            EXPECT_TRUE(accepted.insert(handle).second) << handle;
        }
        return accepted.size() >= kConnections;
    }));
    EXPECT_EQ(accepted.size(), static_cast<std::size_t>(kConnections));
    for (const int handle : accepted) EXPECT_EQ(dxlib_tcp_is_connect(handle), 1);

    peers.clear();
    std::set<int> lost;
    EXPECT_TRUE(waitFor([&] {
        for (int handle; (handle = dxlib_tcp_lost()) != -1;) EXPECT_TRUE(lost.insert(handle).second) << handle;
        return lost.size() >= kConnections;
    }));
    EXPECT_EQ(lost, accepted);
    expectNoMoreLosses();
    EXPECT_EQ(dxlib_tcp_server_listen_accept(), -1);
}

TEST_F(TcpTest, AConnectionLostBeforeItsAcceptWasReportedComesByAcceptFirstThenByLost) {
    const int port = openLibraryServer();
    ASSERT_GT(port, 0);
    {
        const Descriptor peer = tovra::test::connectTo(port);
        ASSERT_TRUE(peer.valid());
        ASSERT_EQ(send(peer.get(), "!", 1, 0), 1);
    }
    // Pumped long enough for the library to take the connection and see it
    // closed; it must not report the loss of a connection it has not named.
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(dxlib_tcp_lost(), -1);
        std::this_thread::sleep_for(1ms);
    }
    const int handle = dxlib_tcp_server_listen_accept();
    ASSERT_GE(handle, 0);
    EXPECT_EQ(dxlib_tcp_is_connect(handle), -1);
    char byte = 0;
    EXPECT_EQ(dxlib_tcp_read(handle, &byte, 1), 0);
    EXPECT_EQ(byte, '!');
    EXPECT_EQ(dxlib_tcp_lost(), handle);
    expectNoMoreLosses();
}

TEST_F(TcpTest, BeyondTheConnectionBoundNewConnectionsAreClosedAtOnce) {
    constexpr int kBound = 1024;
    // Both ends of every connection live in this process.
    if (!allowDescriptors(2 * kBound + 64)) GTEST_SKIP() << "too few file descriptors for " << kBound;
    const int port = openLibraryServer();
    ASSERT_GT(port, 0);
    // One connection is the library's own client.
    const int client = dxlib_tcp_client_open(port, 127, 0, 0, 1);
    ASSERT_GE(client, 0);
    std::vector<Descriptor> peers;
    int accepted = 0;
    for (int i = 0; i < kBound; ++i) {
        peers.push_back(tovra::test::connectTo(port));
        ASSERT_TRUE(peers.back().valid());
        while (dxlib_tcp_server_listen_accept() != -1) ++accepted;
    }
    EXPECT_TRUE(waitFor([&] {
        while (dxlib_tcp_server_listen_accept() != -1) ++accepted;
        return accepted >= kBound - 1;
    }));
    EXPECT_EQ(accepted, kBound - 1);

    // The peer beyond the bound was taken and closed at once; the others
    // are open.
    std::vector<unsigned char> ignored;
    EXPECT_TRUE(waitFor([&] {
        dxlib_tcp_server_listen_accept();
        return tovra::test::receiveSome(peers.back().get(), ignored) == 0;
    }));
    EXPECT_EQ(tovra::test::receiveSome(peers.front().get(), ignored), 1);
    EXPECT_EQ(dxlib_tcp_server_listen_accept(), -1);
    EXPECT_EQ(dxlib_tcp_client_open(port, 127, 0, 0, 1), -1);

    // A connection killed makes room for one more.
    EXPECT_EQ(dxlib_tcp_kill(client), 0);
    EXPECT_GE(dxlib_tcp_client_open(port, 127, 0, 0, 1), 0);
}

TEST_F(TcpTest, ConnectionsRefusedBeyondTheBoundAreLoggedOnceThenCounted) {
    constexpr int kBound = 1024, kBeyond = 2000;
    if (!allowDescriptors(2 * kBound + 64)) GTEST_SKIP() << "too few file descriptors for " << kBound;
    const std::string logPath = file("network.log");
    setenv("TOVRA_MEDIA_LOG", logPath.c_str(), 1);
    ASSERT_EQ(dxlib_window_init(64, 48, "test", -1, 1, 1, 0, 0), 0);
    const int port = openLibraryServer();
    ASSERT_GT(port, 0);
    std::vector<Descriptor> peers;
    for (int i = 0; i < kBound; ++i) {
        peers.push_back(tovra::test::connectTo(port));
        ASSERT_TRUE(peers.back().valid());
        while (dxlib_tcp_server_listen_accept() != -1) {
        }
    }
    // A burst of connects, each refused: no pump takes more than a fixed
    // number of them.
    for (int i = 0; i < kBeyond; ++i) {
        ASSERT_TRUE(tovra::test::connectTo(port).valid());
        if (i % 100 == 99) {
            ASSERT_EQ(dxlib_window_update(), 0);
        }
    }
    for (int update = 0; update < kBeyond / 64 + 2; ++update) ASSERT_EQ(dxlib_window_update(), 0);
    dxlib_window_exit();
    std::stringstream log;
    log << std::ifstream(logPath).rdbuf();
    const std::string text = log.str();
    EXPECT_NE(text.find("closed: 1,024 connections are open (those refused after it are counted every 10 s)"),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("1,024 connections are open", text.find("1,024 connections are open") + 1), std::string::npos);
    EXPECT_NE(text.find("refused " + std::to_string(kBeyond - 1) + " connections beyond 1,024 in the last "),
              std::string::npos)
        << text;
}

// ---- Reading and writing -------------------------------------------------------

TEST_F(TcpTest, ReadTakesExactlyTheAskedNumberOrNothing) {
    const ToPeer pair = connectToPeer();
    const std::string six = "abcdef";
    ASSERT_EQ(send(pair.peer.get(), six.data(), six.size(), 0), 6);
    ASSERT_TRUE(waitFor([&] { return dxlib_tcp_read_incomplete_size(pair.handle) == 6; }));

    char buffer[16] = {};
    EXPECT_EQ(dxlib_tcp_read(pair.handle, buffer, 10), -1);
    EXPECT_EQ(std::string(buffer), "");
    EXPECT_EQ(dxlib_tcp_read_incomplete_size(pair.handle), 6);
    EXPECT_EQ(dxlib_tcp_read(pair.handle, buffer, 6), 0);
    EXPECT_EQ(std::string(buffer, 6), six);
    EXPECT_EQ(dxlib_tcp_read_incomplete_size(pair.handle), 0);
    EXPECT_EQ(dxlib_tcp_read(pair.handle, buffer, 1), -1);
    EXPECT_EQ(dxlib_tcp_read(pair.handle, buffer, 0), 0);
}

TEST_F(TcpTest, BadBuffersAndLengthsAreRefused) {
    const ToPeer pair = connectToPeer();
    char byte = 0;
    EXPECT_EQ(dxlib_tcp_write(pair.handle, nullptr, 1), -1);
    EXPECT_EQ(dxlib_tcp_write(pair.handle, &byte, -1), -1);
    EXPECT_EQ(dxlib_tcp_read(pair.handle, nullptr, 1), -1);
    EXPECT_EQ(dxlib_tcp_read(pair.handle, &byte, -1), -1);
    EXPECT_EQ(dxlib_tcp_write(pair.handle, nullptr, 0), 0);
    EXPECT_EQ(dxlib_tcp_write_incomplete_size(pair.handle), 0);
}

TEST_F(TcpTest, OneByteReadsOfAMegabyteArrivingInPiecesKeepEveryByte) {
    constexpr std::size_t kSize = 1 << 20;
    const ToPeer pair = connectToPeer();
    const std::vector<unsigned char> sent = pattern(kSize);
    std::vector<unsigned char> received;
    received.reserve(kSize);
    std::size_t offered = 0, piece = 1;
    EXPECT_TRUE(waitFor([&] {
        // The reads go on after the last piece, as a program's frames do.
        for (int round = 0; round < 32; ++round) {
            // Pieces of 1 to 4093 bytes, cutting across every boundary.
            piece = piece * 7 % 4093 + 1;
            const long now =
                tovra::test::sendSome(pair.peer.get(), sent.data() + offered, std::min(piece, kSize - offered));
            if (now > 0) offered += static_cast<std::size_t>(now);
            unsigned char byte;
            while (dxlib_tcp_read(pair.handle, &byte, 1) == 0) received.push_back(byte);
        }
        return received.size() >= kSize;
    }));
    EXPECT_TRUE(received == sent);
}

TEST_F(TcpTest, TenMegabyteWriteDrainsThroughWriteIncompleteSizeToZero) {
    constexpr std::size_t kSize = 10 << 20;
    const ToPeer pair = connectToPeer();
    const std::vector<unsigned char> sent = pattern(kSize);
    ASSERT_EQ(dxlib_tcp_write(pair.handle, sent.data(), static_cast<int>(kSize)), 0);
    int queued = dxlib_tcp_write_incomplete_size(pair.handle);
    EXPECT_GT(queued, 0);
    EXPECT_LE(queued, static_cast<int>(kSize));

    std::vector<unsigned char> received;
    EXPECT_TRUE(waitFor([&] {
        if (tovra::test::receiveSome(pair.peer.get(), received) != 1) return true;
        const int now = dxlib_tcp_write_incomplete_size(pair.handle);
        EXPECT_LE(now, queued);
        queued = now;
        return queued == 0 && received.size() >= kSize;
    }));
    EXPECT_EQ(queued, 0);
    EXPECT_TRUE(received == sent);
}

TEST_F(TcpTest, AWritePastTheSendBoundIsRefusedAndQueuesNothing) {
    const ToPeer pair = connectToPeer();
    const std::vector<unsigned char> bytes(static_cast<std::size_t>(kSendBound) + 1, 0x5A);
    EXPECT_EQ(dxlib_tcp_write(pair.handle, bytes.data(), kSendBound + 1), -1);
    EXPECT_EQ(dxlib_tcp_write_incomplete_size(pair.handle), 0);
    EXPECT_EQ(dxlib_tcp_write(pair.handle, bytes.data(), kSendBound), 0);
    EXPECT_GT(dxlib_tcp_write_incomplete_size(pair.handle), 0);
    // The peer gets the bytes of the write that was taken, and no more.
    std::size_t received = 0;
    std::vector<unsigned char> piece;
    EXPECT_TRUE(waitFor([&] {
        piece.clear();
        if (tovra::test::receiveSome(pair.peer.get(), piece) != 1) return true;
        received += piece.size();
        return dxlib_tcp_write_incomplete_size(pair.handle) == 0 && received >= kSendBound;
    }));
    EXPECT_EQ(received, static_cast<std::size_t>(kSendBound));
    for (int i = 0; i < 20; ++i) {
        piece.clear();
        dxlib_tcp_write_incomplete_size(pair.handle);
        EXPECT_EQ(tovra::test::receiveSome(pair.peer.get(), piece), 1);
        EXPECT_TRUE(piece.empty());
        std::this_thread::sleep_for(1ms);
    }
}

// The peer sends until TCP holds it back at the receive bound: true once
// the library has the bound waiting and the peer has been unable to send
// for a while. `offered` counts the stream's bytes sent so far.
bool fillToTheReceiveBound(int peer, int handle, const std::vector<unsigned char>& piece, std::size_t& offered,
                           std::size_t most) {
    int stalledPumps = 0;
    return waitFor([&] {
               const long now = tovra::test::sendSome(peer, piece.data() + offered % piece.size(),
                                                      std::min(piece.size() - offered % piece.size(), most - offered));
               if (now > 0) offered += static_cast<std::size_t>(now);
               const int waiting = dxlib_tcp_read_incomplete_size(handle);
               EXPECT_LE(waiting, kReceiveBound);
               stalledPumps = now == 0 && waiting == kReceiveBound ? stalledPumps + 1 : 0;
               return now < 0 || stalledPumps >= 20;
           }) &&
           dxlib_tcp_read_incomplete_size(handle) == kReceiveBound;
}

// Whether `count` bytes are the stream's from `offset` on, for a stream
// that repeats `piece`.
bool continuesStream(const unsigned char* bytes, std::size_t count, std::size_t offset,
                     const std::vector<unsigned char>& piece) {
    while (count > 0) {
        const std::size_t at = offset % piece.size(), run = std::min(count, piece.size() - at);
        if (std::memcmp(bytes, piece.data() + at, run) != 0) return false;
        bytes += run;
        offset += run;
        count -= run;
    }
    return true;
}

TEST_F(TcpTest, APeerSendingToAProgramThatDoesNotReadIsHeldBackAtTheReceiveBound) {
    constexpr std::size_t kSize = 100 << 20;
    constexpr std::size_t kPiece = 1 << 20;
    const ToPeer pair = connectToPeer();
    const std::vector<unsigned char> piece = pattern(kPiece + 1);
    std::size_t offered = 0;
    ASSERT_TRUE(fillToTheReceiveBound(pair.peer.get(), pair.handle, piece, offered, kSize));
    EXPECT_LT(offered, kSize);

    // Once the program reads, every byte comes, in order.
    std::vector<unsigned char> buffer(kPiece);
    std::size_t received = 0;
    bool same = true;
    EXPECT_TRUE(waitFor([&] {
        if (offered < kSize) {
            const long now = tovra::test::sendSome(pair.peer.get(), piece.data() + offered % piece.size(),
                                                   std::min(piece.size() - offered % piece.size(), kSize - offered));
            if (now > 0) offered += static_cast<std::size_t>(now);
        }
        const int waiting = dxlib_tcp_read_incomplete_size(pair.handle);
        EXPECT_LE(waiting, kReceiveBound);
        const int ready = std::min(waiting, static_cast<int>(kPiece));
        if (ready > 0 && dxlib_tcp_read(pair.handle, buffer.data(), ready) == 0) {
            same = same && continuesStream(buffer.data(), static_cast<std::size_t>(ready), received, piece);
            received += static_cast<std::size_t>(ready);
        }
        return received >= kSize;
    }));
    EXPECT_EQ(received, kSize);
    EXPECT_TRUE(same);
}

// ---- Sending ---------------------------------------------------------------------

// Writes from one byte to past the size that is offered to the system in
// the call, interleaved over many connections whose peers read now and
// then: each peer gets its own stream, whole and in order, and nothing
// stays queued.
TEST_F(TcpTest, ManyWritesOnManyConnectionsArriveWholeAndInOrder) {
    constexpr int kConnections = 40, kRounds = 300;
    const Listener listener(kConnections);
    ASSERT_GT(listener.port, 0);
    std::vector<int> handles;
    std::vector<Descriptor> peers;
    for (int i = 0; i < kConnections; ++i) {
        handles.push_back(dxlib_tcp_client_open(listener.port, 127, 0, 0, 1));
        ASSERT_GE(handles.back(), 0);
        peers.push_back(listener.accept());
        ASSERT_TRUE(peers.back().valid());
    }
    for (const int handle : handles) {
        ASSERT_TRUE(waitFor([&] { return dxlib_tcp_is_connect(handle) == 1; }));
    }

    // Each connection's stream is the pattern from an offset of its own.
    const auto streamStart = [](int connection) { return static_cast<std::size_t>(connection) * 1000003; };
    std::vector<std::size_t> written(kConnections, 0);
    std::vector<std::vector<unsigned char>> received(kConnections);
    for (int round = 0; round < kRounds; ++round) {
        for (int i = 0; i < kConnections; ++i) {
            const std::size_t size = round % 50 == 49 ? 100000 : (round * 7919 + i * 31) % 5000 + 1;
            const std::vector<unsigned char> bytes = pattern(size, streamStart(i) + written[i]);
            ASSERT_EQ(dxlib_tcp_write(handles[i], bytes.data(), static_cast<int>(size)), 0);
            written[i] += size;
        }
        for (int i = 0; round % 10 == 0 && i < kConnections; ++i) {
            ASSERT_EQ(tovra::test::receiveSome(peers[i].get(), received[i]), 1);
        }
    }
    EXPECT_TRUE(waitFor([&] {
        bool all = true;
        for (int i = 0; i < kConnections; ++i) {
            if (tovra::test::receiveSome(peers[i].get(), received[i]) != 1) return true;
            all = all && received[i].size() >= written[i] && dxlib_tcp_write_incomplete_size(handles[i]) == 0;
        }
        return all;
    }));
    for (int i = 0; i < kConnections; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(dxlib_tcp_write_incomplete_size(handles[i]), 0);
        EXPECT_TRUE(received[i] == pattern(written[i], streamStart(i)));
    }
    EXPECT_EQ(dxlib_tcp_lost(), -1);
}

// Large writes whose rest waits for room, among small writes on the same
// connection, the first while small writes wait in the queue: the peer gets
// one stream in the order written. Once all has gone, small writes move
// again without any call.
TEST_F(TcpTest, LargeWritesAmongSmallOnesArriveInOrderAndSmallOnesMoveOnAfterwards) {
    const ToPeer pair = connectToPeer();
    std::size_t written = 0;
    const auto write = [&](std::size_t size) {
        const std::vector<unsigned char> bytes = pattern(size, written);
        written += size;
        return dxlib_tcp_write(pair.handle, bytes.data(), static_cast<int>(size));
    };
    ASSERT_TRUE(waitFor([&] {
        EXPECT_EQ(write(60000), 0);
        return dxlib_tcp_write_incomplete_size(pair.handle) > 1 << 20;
    }));
    for (const std::size_t size : {3u << 20, 1000u, 5000u, 3u << 20, 1u, 70000u, 2000u}) {
        ASSERT_EQ(write(size), 0);
    }
    std::vector<unsigned char> received;
    EXPECT_TRUE(waitFor([&] {
        if (tovra::test::receiveSome(pair.peer.get(), received) != 1) return true;
        // Pumped as a program's frame is: what large writes left is sent there.
        const int queued = dxlib_tcp_write_incomplete_size(pair.handle);
        return received.size() >= written && queued == 0;
    }));
    EXPECT_TRUE(received == pattern(written));

    for (int i = 0; i < 100; ++i) ASSERT_EQ(write(1000), 0);
    EXPECT_TRUE(waitFor(
        [&] { return tovra::test::receiveSome(pair.peer.get(), received) != 1 || received.size() >= written; }));
    EXPECT_TRUE(received == pattern(written));
    EXPECT_EQ(dxlib_tcp_lost(), -1);
}

// The system's buffers fill first, then the queue to its bound, where
// writes are refused; once the peer reads, every byte that was taken comes.
TEST_F(TcpTest, APeerThatStopsReadingLetsTheQueueGrowToTheBoundThenWritesFail) {
    constexpr std::size_t kPiece = 1 << 20;
    const ToPeer pair = connectToPeer();
    const std::vector<unsigned char> piece = pattern(kPiece);
    std::size_t taken = 0;
    while (taken < 4 * static_cast<std::size_t>(kSendBound) &&
           dxlib_tcp_write(pair.handle, piece.data(), static_cast<int>(kPiece)) == 0) {
        taken += kPiece;
    }
    EXPECT_LT(taken, 4 * static_cast<std::size_t>(kSendBound));
    // Refused again: the system, which takes nothing more from a peer that
    // does not read, leaves the queue at the bound.
    EXPECT_EQ(dxlib_tcp_write(pair.handle, piece.data(), static_cast<int>(kPiece)), -1);
    const int queued = dxlib_tcp_write_incomplete_size(pair.handle);
    EXPECT_GT(queued, kSendBound - 2 * static_cast<int>(kPiece));
    EXPECT_LE(queued, kSendBound);
    EXPECT_EQ(dxlib_tcp_is_connect(pair.handle), 1);

    std::size_t received = 0;
    std::vector<unsigned char> some;
    bool same = true;
    EXPECT_TRUE(waitFor([&] {
        some.clear();
        if (tovra::test::receiveSome(pair.peer.get(), some, 16 << 20) != 1) return true;
        same = same && continuesStream(some.data(), some.size(), received, piece);
        received += some.size();
        // Pumped as a program's frame is: what large writes left is sent there.
        const int queuedNow = dxlib_tcp_write_incomplete_size(pair.handle);
        return received >= taken && queuedNow == 0;
    }));
    EXPECT_EQ(received, taken);
    EXPECT_TRUE(same);
    EXPECT_EQ(dxlib_tcp_write_incomplete_size(pair.handle), 0);
    EXPECT_EQ(dxlib_tcp_lost(), -1);
}

// Five peers that do not read, written to in turn until every write is
// refused: the connections' own bounds would take 320 MiB, the bound of
// all together stops them at 256 MiB. A write that fits what is left
// still goes; one byte more is refused; a killed connection gives its room
// back.
TEST_F(TcpTest, TheQueuesOfAllConnectionsTogetherStopAtTheirBound) {
    constexpr int kConnections = 5;
    constexpr std::size_t kPiece = 1 << 20;
    std::vector<ToPeer> pairs;
    for (int i = 0; i < kConnections; ++i) {
        pairs.push_back(connectToPeer());
        ASSERT_GE(pairs.back().handle, 0);
    }
    const std::vector<unsigned char> piece = pattern(kPiece);
    const auto queuedEverywhere = [&] {
        std::size_t total = 0;
        for (const ToPeer& pair : pairs) {
            const int queued = dxlib_tcp_write_incomplete_size(pair.handle);
            EXPECT_LE(queued, kSendBound);
            total += static_cast<std::size_t>(std::max(queued, 0));
        }
        return total;
    };
    for (bool anyTaken = true; anyTaken;) {
        anyTaken = false;
        for (const ToPeer& pair : pairs) {
            anyTaken = dxlib_tcp_write(pair.handle, piece.data(), static_cast<int>(kPiece)) == 0 || anyTaken;
        }
    }
    const std::size_t total = queuedEverywhere();
    EXPECT_GT(total, kSendBoundEverywhere - kPiece);
    ASSERT_LE(total, kSendBoundEverywhere);

    const int room = static_cast<int>(kSendBoundEverywhere - total);
    if (room > 0) {
        EXPECT_EQ(dxlib_tcp_write(pairs[0].handle, piece.data(), room + 1), -1);
        EXPECT_EQ(dxlib_tcp_write(pairs[0].handle, piece.data(), room), 0);
    }
    EXPECT_EQ(queuedEverywhere(), kSendBoundEverywhere);
    for (const ToPeer& pair : pairs) {
        EXPECT_EQ(dxlib_tcp_write(pair.handle, piece.data(), 1), -1);
    }
    EXPECT_EQ(dxlib_tcp_lost(), -1);

    const int freed = dxlib_tcp_write_incomplete_size(pairs[0].handle);
    ASSERT_GT(freed, static_cast<int>(kPiece));
    EXPECT_EQ(dxlib_tcp_kill(pairs[0].handle), 0);
    pairs.erase(pairs.begin());
    EXPECT_EQ(dxlib_tcp_write(pairs[1].handle, piece.data(), static_cast<int>(kPiece)), 0);
}

// The peer resets while the library has bytes queued for a socket the
// system cannot take more on: the connection is lost once, with one line in
// the log, and refuses writes from then on.
TEST_F(TcpTest, AResetWhileBytesAreQueuedIsReportedOnceAndLaterWritesFail) {
    ASSERT_EQ(init(800, 600, 1), 0);
    ToPeer pair = connectToPeer();
    const int port = tovra::test::boundPort(pair.peer.get());
    const std::vector<unsigned char> piece(1 << 20, 0x5A);
    ASSERT_TRUE(waitFor([&] {
        EXPECT_EQ(dxlib_tcp_write(pair.handle, piece.data(), static_cast<int>(piece.size())), 0);
        return dxlib_tcp_write_incomplete_size(pair.handle) > static_cast<int>(piece.size());
    }));
    tovra::test::resetOnClose(pair.peer.get());
    pair.peer.reset();

    EXPECT_EQ(awaitReport(dxlib_tcp_lost), pair.handle);
    expectNoMoreLosses();
    EXPECT_EQ(dxlib_tcp_is_connect(pair.handle), -1);
    EXPECT_EQ(dxlib_tcp_write(pair.handle, piece.data(), 1), -1);
    EXPECT_EQ(dxlib_tcp_write_incomplete_size(pair.handle), 0);
    EXPECT_EQ(dxlib_tcp_kill(pair.handle), 0);
    EXPECT_EQ(dxlib_window_exit(), 0);
    std::stringstream log;
    log << std::ifstream(file("Log.txt")).rdbuf();
    const std::string text = log.str(), line = "connection 127.0.0.1:" + std::to_string(port) + " lost: ";
    EXPECT_NE(text.find(line), std::string::npos) << text;
    EXPECT_EQ(text.find(line, text.find(line) + 1), std::string::npos) << text;
}

// Killed while most of their bytes wait for peers that read slowly: each
// peer gets the start of its stream, in order, and then the close.
TEST_F(TcpTest, ConnectionsKilledWithBytesQueuedLeaveTheirPeersAWholeStartOfTheStream) {
    constexpr int kConnections = 20;
    constexpr std::size_t kSize = 8 << 20;
    const Listener listener(kConnections);
    ASSERT_GT(listener.port, 0);
    std::vector<int> handles;
    std::vector<Descriptor> peers;
    for (int i = 0; i < kConnections; ++i) {
        handles.push_back(dxlib_tcp_client_open(listener.port, 127, 0, 0, 1));
        peers.push_back(listener.accept());
        ASSERT_TRUE(peers.back().valid());
    }
    for (const int handle : handles) {
        ASSERT_TRUE(waitFor([&] { return dxlib_tcp_is_connect(handle) == 1; }));
    }
    const std::vector<unsigned char> stream = pattern(kSize);
    // In pieces of 4 KiB, which are queued for the sending thread.
    for (std::size_t at = 0; at < kSize; at += 4096) {
        for (const int handle : handles) {
            ASSERT_EQ(dxlib_tcp_write(handle, stream.data() + at, 4096), 0);
        }
    }
    std::vector<std::vector<unsigned char>> received(kConnections);
    for (int i = 0; i < kConnections; ++i) {
        ASSERT_EQ(tovra::test::receiveSome(peers[i].get(), received[i], 64 << 10), 1);
        EXPECT_EQ(dxlib_tcp_kill(handles[i]), 0);
    }
    for (int i = 0; i < kConnections; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(waitFor([&] { return tovra::test::receiveSome(peers[i].get(), received[i]) == 0; }));
        ASSERT_LE(received[i].size(), kSize);
        EXPECT_TRUE(std::equal(received[i].begin(), received[i].end(), stream.begin()));
    }
    EXPECT_EQ(dxlib_tcp_lost(), -1);
}

// ---- Peers that go --------------------------------------------------------------

TEST_F(TcpTest, APeerThatClosesIsReportedOnceAndWhatItSentStaysReadable) {
    ToPeer pair = connectToPeer();
    ASSERT_EQ(send(pair.peer.get(), "bye", 3, 0), 3);
    pair.peer.reset();
    EXPECT_EQ(awaitReport(dxlib_tcp_lost), pair.handle);
    EXPECT_EQ(dxlib_tcp_is_connect(pair.handle), -1);
    char bytes[3] = {};
    EXPECT_EQ(dxlib_tcp_read(pair.handle, bytes, 3), 0);
    EXPECT_EQ(std::string(bytes, 3), "bye");
    expectNoMoreLosses();
}

TEST_F(TcpTest, APeerResetIsReportedOnceByLost) {
    ToPeer pair = connectToPeer();
    tovra::test::resetOnClose(pair.peer.get());
    pair.peer.reset();
    EXPECT_EQ(awaitReport(dxlib_tcp_lost), pair.handle);
    EXPECT_EQ(dxlib_tcp_is_connect(pair.handle), -1);
    expectNoMoreLosses();
    EXPECT_EQ(dxlib_tcp_kill(pair.handle), 0);
}

// Two programs that write to a peer that has closed: one that reads (it
// sees the close at once), and one whose receive buffer is full, so that
// the close waits behind bytes it has not read and only its writes meet
// the peer's reset. Neither may raise SIGPIPE; both keep what came
// readable. Small writes meet the reset on the sending thread, large ones
// in the call.
TEST_F(TcpTest, WritingToAClosedPeerFailsWithoutASignalAndIsReportedOnce) {
    struct Case {
        bool fullBeforeTheClose;
        int writeSize;
    };
    for (const Case& each : {Case{false, 4096}, Case{true, 4096}, Case{false, 1 << 20}, Case{true, 1 << 20}}) {
        // Not a structured binding: clang before 16 cannot capture one in a
        // lambda.
        const bool fullBeforeTheClose = each.fullBeforeTheClose;
        const int writeSize = each.writeSize;
        SCOPED_TRACE(std::string(fullBeforeTheClose ? "receive buffer full" : "reading") + ", writes of " +
                     std::to_string(writeSize));
        ToPeer pair = connectToPeer();
        const std::vector<unsigned char> piece = pattern(1 << 20);
        std::size_t offered = 0;
        if (fullBeforeTheClose) {
            ASSERT_TRUE(fillToTheReceiveBound(pair.peer.get(), pair.handle, piece, offered, kReceiveBound + 1000));
        }
        pair.peer.reset();
        const std::vector<unsigned char> bytes(static_cast<std::size_t>(writeSize), 1);
        EXPECT_TRUE(waitFor([&] { return dxlib_tcp_write(pair.handle, bytes.data(), writeSize) == -1; }));
        EXPECT_EQ(dxlib_tcp_write_incomplete_size(pair.handle), 0);
        EXPECT_EQ(awaitReport(dxlib_tcp_lost), pair.handle);
        expectNoMoreLosses();
        const int waiting = dxlib_tcp_read_incomplete_size(pair.handle);
        EXPECT_EQ(waiting, fullBeforeTheClose ? kReceiveBound : 0);
        std::vector<unsigned char> kept(static_cast<std::size_t>(waiting));
        EXPECT_EQ(dxlib_tcp_read(pair.handle, kept.data(), waiting), 0);
        EXPECT_TRUE(continuesStream(kept.data(), kept.size(), 0, piece));
        EXPECT_EQ(dxlib_tcp_kill(pair.handle), 0);
    }
}

TEST_F(TcpTest, KillRefusesWhatIsNoLiveConnection) {
    const ToPeer pair = connectToPeer();
    EXPECT_EQ(dxlib_tcp_kill(pair.handle), 0);
    const int udp = dxlib_udp_open(0);
    ASSERT_GE(udp, 0);
    for (const int handle : {-1, 0, 12345, pair.handle, udp}) {
        SCOPED_TRACE(handle);
        EXPECT_EQ(dxlib_tcp_kill(handle), -1);
        EXPECT_EQ(dxlib_tcp_is_connect(handle), -1);
        EXPECT_EQ(dxlib_tcp_read_incomplete_size(handle), -1);
        EXPECT_EQ(dxlib_tcp_write_incomplete_size(handle), -1);
        EXPECT_EQ(dxlib_tcp_get_ip_friends(handle, nullptr, nullptr, nullptr, nullptr), -1);
    }
    // The UDP socket was left alone.
    EXPECT_EQ(dxlib_udp_read_check(udp), 0);
    // The peer saw its connection closed.
    std::vector<unsigned char> ignored;
    EXPECT_TRUE(waitFor([&] { return tovra::test::receiveSome(pair.peer.get(), ignored) == 0; }));
}

TEST_F(TcpTest, KillHandsWhatIsQueuedToTheSystemBeforeClosing) {
    const ToPeer pair = connectToPeer();
    const std::vector<unsigned char> sent = pattern(100000);
    ASSERT_EQ(dxlib_tcp_write(pair.handle, sent.data(), static_cast<int>(sent.size())), 0);
    EXPECT_EQ(dxlib_tcp_kill(pair.handle), 0);
    std::vector<unsigned char> received;
    EXPECT_TRUE(waitFor([&] { return tovra::test::receiveSome(pair.peer.get(), received) != 1; }));
    EXPECT_TRUE(received == sent);
}

TEST_F(TcpTest, SelfAddressIsTheFirstInterfaceUpAndNotLoopbackElseLoopback) {
    std::vector<int> expected = {127, 0, 0, 1};
    ifaddrs* interfaces = nullptr;
    ASSERT_EQ(getifaddrs(&interfaces), 0);
    for (const ifaddrs* entry = interfaces; entry; entry = entry->ifa_next) {
        if (entry->ifa_addr && entry->ifa_addr->sa_family == AF_INET && (entry->ifa_flags & IFF_UP) &&
            !(entry->ifa_flags & IFF_LOOPBACK)) {
            const auto* address = reinterpret_cast<const unsigned char*>(
                &reinterpret_cast<const sockaddr_in*>(entry->ifa_addr)->sin_addr.s_addr);
            expected.assign(address, address + 4);
            break;
        }
    }
    freeifaddrs(interfaces);

    unsigned char address[4] = {0, 0, 0, 0};
    ASSERT_EQ(dxlib_tcp_get_ip_self(&address[0], &address[1], &address[2], &address[3]), 0);
    EXPECT_EQ(std::vector<int>(address, address + 4), expected);
    EXPECT_EQ(dxlib_tcp_get_ip_self(nullptr, nullptr, nullptr, nullptr), 0);
}

}  // namespace
