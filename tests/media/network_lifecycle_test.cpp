// The network's lifetime: it starts on first use, before dxlib_window_init
// too, is pumped by dxlib_window_update, and dxlib_window_exit closes
// everything it has.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "network_support.h"
#include "window_fixture.h"

namespace {

using tovra::test::awaitReport;
using tovra::test::Descriptor;
using tovra::test::openLibraryServer;
using tovra::test::pattern;
using tovra::test::waitFor;

class NetworkLifecycleTest : public tovra::test::WindowTest {
protected:
    // The results of every export that needs something of the network.
    static void expectNothingToWorkOn(const std::vector<int>& handles) {
        EXPECT_EQ(dxlib_tcp_server_listen_accept(), -1);
        EXPECT_EQ(dxlib_tcp_lost(), -1);
        EXPECT_EQ(dxlib_tcp_server_listen_close(), -1);
        char byte = 0;
        for (const int handle : handles) {
            SCOPED_TRACE(handle);
            EXPECT_EQ(dxlib_tcp_is_connect(handle), -1);
            EXPECT_EQ(dxlib_tcp_write(handle, &byte, 1), -1);
            EXPECT_EQ(dxlib_tcp_read(handle, &byte, 0), -1);
            EXPECT_EQ(dxlib_tcp_write_incomplete_size(handle), -1);
            EXPECT_EQ(dxlib_tcp_read_incomplete_size(handle), -1);
            EXPECT_EQ(dxlib_tcp_get_ip_friends(handle, nullptr, nullptr, nullptr, nullptr), -1);
            EXPECT_EQ(dxlib_tcp_kill(handle), -1);
            EXPECT_EQ(dxlib_udp_read_check(handle), -1);
            EXPECT_EQ(dxlib_udp_write(handle, 127, 0, 0, 1, 9, &byte, 1), -1);
            EXPECT_EQ(dxlib_udp_read(handle, nullptr, nullptr, nullptr, nullptr, nullptr, &byte, 1), -1);
            EXPECT_EQ(dxlib_udp_close(handle), -1);
        }
    }
};

TEST_F(NetworkLifecycleTest, BeforeFirstUseNothingIsThereToWorkOn) { expectNothingToWorkOn({-1, 0, 0x50000000}); }

// A server and its client, a peer of the test's own and two UDP sockets,
// all made before the window; init does not disturb them.
TEST_F(NetworkLifecycleTest, EveryExportWorksBeforeInitAndGoesOnAfterIt) {
    unsigned char self[4] = {};
    EXPECT_EQ(dxlib_tcp_get_ip_self(&self[0], &self[1], &self[2], &self[3]), 0);
    // Not a structured binding: clang before 16 cannot capture one in a lambda.
    const tovra::test::LibraryPair pair = tovra::test::connectToLibraryServer();
    const int client = pair.client, server = pair.server;
    ASSERT_GE(client, 0);
    ASSERT_GE(server, 0);
    EXPECT_EQ(dxlib_tcp_is_connect(client), 1);
    EXPECT_EQ(tovra::test::peerAddress(server), (std::vector<int>{127, 0, 0, 1}));

    const int udpPort = tovra::test::freePort(SOCK_DGRAM);
    const int receiver = dxlib_udp_open(udpPort), sender = dxlib_udp_open(-1);
    ASSERT_GE(receiver, 0);
    ASSERT_GE(sender, 0);

    for (const bool initialised : {false, true}) {
        SCOPED_TRACE(initialised ? "after init" : "before init");
        if (initialised) {
            ASSERT_EQ(init(), 0);
        }
        const std::vector<unsigned char> bytes = pattern(5000, initialised);
        EXPECT_EQ(dxlib_tcp_write(client, bytes.data(), 5000), 0);
        EXPECT_TRUE(waitFor([&] { return dxlib_tcp_read_incomplete_size(server) == 5000; }));
        std::vector<unsigned char> received(5000);
        EXPECT_EQ(dxlib_tcp_read(server, received.data(), 5000), 0);
        EXPECT_EQ(received, bytes);
        EXPECT_EQ(dxlib_tcp_write_incomplete_size(client), 0);

        EXPECT_EQ(dxlib_udp_write(sender, 127, 0, 0, 1, udpPort, bytes.data(), 500), 500);
        EXPECT_TRUE(waitFor([&] { return dxlib_udp_read_check(receiver) == 1; }));
        EXPECT_EQ(dxlib_udp_read(receiver, nullptr, nullptr, nullptr, nullptr, nullptr, received.data(), 5000), 500);
        EXPECT_EQ(dxlib_tcp_lost(), -1);
    }
    EXPECT_EQ(dxlib_tcp_kill(client), 0);
    EXPECT_EQ(awaitReport(dxlib_tcp_lost), server);
    EXPECT_EQ(dxlib_tcp_server_listen_close(), 0);
    EXPECT_EQ(dxlib_udp_close(receiver), 0);
}

// Exit closes the connections (their peers see it), the listening socket
// (its port refuses) and the UDP sockets (their ports are free again), with
// the window up or never made; the next use starts the network again.
TEST_F(NetworkLifecycleTest, ExitClosesEverythingAndTheNextUseStartsAgain) {
    for (const bool initialised : {false, true}) {
        SCOPED_TRACE(initialised ? "window up" : "no window");
        if (initialised) {
            ASSERT_EQ(init(), 0);
        }
        const int port = openLibraryServer();
        ASSERT_GT(port, 0);
        const tovra::test::Listener listener;
        const int client = dxlib_tcp_client_open(listener.port, 127, 0, 0, 1);
        ASSERT_GE(client, 0);
        const Descriptor peer = listener.accept();
        ASSERT_TRUE(peer.valid());
        const Descriptor toServer = tovra::test::connectTo(port);
        const int server = awaitReport(dxlib_tcp_server_listen_accept);
        ASSERT_GE(server, 0);
        const int udpPort = tovra::test::freePort(SOCK_DGRAM);
        const int udp = dxlib_udp_open(udpPort);
        ASSERT_GE(udp, 0);

        EXPECT_EQ(dxlib_window_exit(), 0);

        expectNothingToWorkOn({client, server, udp});
        std::vector<unsigned char> ignored;
        EXPECT_TRUE(waitFor([&] { return tovra::test::receiveSome(peer.get(), ignored) == 0; }));
        EXPECT_TRUE(waitFor([&] { return tovra::test::receiveSome(toServer.get(), ignored) != 1; }));
        EXPECT_FALSE(tovra::test::connectTo(port).valid());
        const Descriptor rebound(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
        const sockaddr_in address = tovra::test::loopbackAddress(udpPort);
        EXPECT_EQ(bind(rebound.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);

        const int again = dxlib_tcp_client_open(listener.port, 127, 0, 0, 1);
        EXPECT_GE(again, 0);
        const Descriptor againPeer = listener.accept();
        EXPECT_TRUE(againPeer.valid());
        EXPECT_TRUE(waitFor([&] { return dxlib_tcp_is_connect(again) == 1; }));
        EXPECT_EQ(dxlib_window_exit(), 0);
    }
}

// The peer half-closes while only dxlib_window_update is called: only its
// pump can see that and close the library's end, which the peer then sees.
TEST_F(NetworkLifecycleTest, WindowUpdatePumpsTheNetworkBeforeAndAfterInit) {
    for (const bool initialised : {false, true}) {
        SCOPED_TRACE(initialised ? "after init" : "before init");
        if (initialised) {
            ASSERT_EQ(init(), 0);
        }
        const tovra::test::Listener listener;
        const int handle = dxlib_tcp_client_open(listener.port, 127, 0, 0, 1);
        const Descriptor peer = listener.accept();
        ASSERT_TRUE(peer.valid());
        ASSERT_TRUE(waitFor([&] { return dxlib_tcp_is_connect(handle) == 1; }));

        ASSERT_EQ(shutdown(peer.get(), SHUT_WR), 0);
        std::vector<unsigned char> ignored;
        EXPECT_TRUE(waitFor([&] {
            EXPECT_EQ(dxlib_window_update(), initialised ? 0 : -1);
            return tovra::test::receiveSome(peer.get(), ignored) == 0;
        }));
        EXPECT_EQ(dxlib_tcp_lost(), handle);
        EXPECT_EQ(dxlib_window_exit(), 0);
    }
}

// Bytes queued for sending move while the program calls nothing at all.
TEST_F(NetworkLifecycleTest, QueuedBytesAreSentWithoutAnyCall) {
    constexpr std::size_t kSize = 10 << 20;
    const tovra::test::Listener listener;
    const int handle = dxlib_tcp_client_open(listener.port, 127, 0, 0, 1);
    const Descriptor peer = listener.accept();
    ASSERT_TRUE(peer.valid());
    ASSERT_TRUE(waitFor([&] { return dxlib_tcp_is_connect(handle) == 1; }));
    const std::vector<unsigned char> sent = pattern(kSize);
    // In pieces small enough to be queued rather than offered in the call.
    for (std::size_t at = 0; at < kSize; at += 1000) {
        ASSERT_EQ(dxlib_tcp_write(handle, sent.data() + at, static_cast<int>(std::min<std::size_t>(1000, kSize - at))),
                  0);
    }
    std::vector<unsigned char> received;
    EXPECT_TRUE(
        waitFor([&] { return tovra::test::receiveSome(peer.get(), received) != 1 || received.size() >= kSize; }));
    EXPECT_TRUE(received == sent);
    EXPECT_EQ(dxlib_tcp_write_incomplete_size(handle), 0);
}

// Exit while bytes are queued and the sending thread waits for a peer that
// does not read: the peer gets a whole start of its stream and a reset.
// The network starts again, its sending thread too, and sends as before.
TEST_F(NetworkLifecycleTest, ExitWithBytesQueuedThenInitAgainSendsAsBefore) {
    constexpr std::size_t kSize = 64 << 20, kPiece = 4096;
    const std::vector<unsigned char> stream = pattern(kSize);
    const tovra::test::Listener listener;
    const auto connect = [&](Descriptor& peer) {
        const int handle = dxlib_tcp_client_open(listener.port, 127, 0, 0, 1);
        peer = listener.accept();
        EXPECT_TRUE(waitFor([&] { return dxlib_tcp_is_connect(handle) == 1; }));
        return handle;
    };

    ASSERT_EQ(init(), 0);
    Descriptor peer;
    const int handle = connect(peer);
    ASSERT_TRUE(peer.valid());
    // More than the system's buffers of both ends hold.
    const std::size_t written = 32 << 20;
    for (std::size_t at = 0; at < written; at += kPiece) {
        ASSERT_EQ(dxlib_tcp_write(handle, stream.data() + at, static_cast<int>(kPiece)), 0);
    }
    ASSERT_TRUE(waitFor([&] {
        const int queued = dxlib_tcp_write_incomplete_size(handle);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return queued > 0 && queued == dxlib_tcp_write_incomplete_size(handle);
    }));
    EXPECT_EQ(dxlib_window_exit(), 0);
    expectNothingToWorkOn({handle});
    std::vector<unsigned char> received;
    EXPECT_TRUE(waitFor([&] { return tovra::test::receiveSome(peer.get(), received) == -1; }));
    ASSERT_LT(received.size(), written);
    EXPECT_TRUE(std::equal(received.begin(), received.end(), stream.begin()));

    ASSERT_EQ(init(), 0);
    Descriptor againPeer;
    const int again = connect(againPeer);
    ASSERT_TRUE(againPeer.valid());
    for (std::size_t at = 0; at < (8 << 20); at += kPiece) {
        ASSERT_EQ(dxlib_tcp_write(again, stream.data() + at, static_cast<int>(kPiece)), 0);
    }
    received.clear();
    EXPECT_TRUE(waitFor(
        [&] { return tovra::test::receiveSome(againPeer.get(), received) != 1 || received.size() >= (8 << 20); }));
    EXPECT_TRUE(received == std::vector<unsigned char>(stream.begin(), stream.begin() + (8 << 20)));
    EXPECT_EQ(dxlib_tcp_write_incomplete_size(again), 0);
}

// Exit with 16 MB queued in 60,000-byte writes. A peer that reads all the
// while gets every byte and then the close; a peer that reads only after
// the exit, through a small receive buffer, gets a whole start of the
// stream and then a reset, and the log counts the bytes not sent. Never a
// clean end after fewer bytes.
TEST_F(NetworkLifecycleTest, ExitSendsWhatIsQueuedOrResetsTheConnectionAndSaysSo) {
    constexpr std::size_t kSize = 16 << 20, kPiece = 60000;
    const std::vector<unsigned char> stream = pattern(kSize);
    struct Case {
        const char* name;
        bool peerReadsDuringTheWrites;
    };
    for (const Case& test : {Case{"peer reading", true}, Case{"peer reading after the exit", false}}) {
        SCOPED_TRACE(test.name);
        ASSERT_EQ(init(800, 600, 1), 0);
        const tovra::test::Listener listener;
        const int handle = dxlib_tcp_client_open(listener.port, 127, 0, 0, 1);
        const Descriptor peer = listener.accept();
        ASSERT_TRUE(peer.valid());
        ASSERT_TRUE(waitFor([&] { return dxlib_tcp_is_connect(handle) == 1; }));
        if (!test.peerReadsDuringTheWrites) {
            const int small = 64 << 10;
            ASSERT_EQ(setsockopt(peer.get(), SOL_SOCKET, SO_RCVBUF, &small, sizeof small), 0);
        }
        std::vector<unsigned char> received;
        int end = 1, endError = 0;
        const auto readToTheEnd = [&] {
            pollfd readable{peer.get(), POLLIN, 0};
            while (end == 1 && ::poll(&readable, 1, 10000) == 1) {
                end = tovra::test::receiveSome(peer.get(), received);
                endError = errno;
            }
        };
        std::thread reader;
        if (test.peerReadsDuringTheWrites) reader = std::thread(readToTheEnd);
        // Not ASSERT: the reader is joined whatever happens.
        for (std::size_t at = 0; at < kSize; at += kPiece) {
            const int length = static_cast<int>(std::min(kPiece, kSize - at));
            if (dxlib_tcp_write(handle, stream.data() + at, length) != 0) {
                ADD_FAILURE() << "write at " << at << " refused";
                break;
            }
        }
        EXPECT_EQ(dxlib_window_exit(), 0);
        if (reader.joinable()) {
            reader.join();
        } else {
            readToTheEnd();
        }

        ASSERT_LE(received.size(), kSize);
        EXPECT_TRUE(std::equal(received.begin(), received.end(), stream.begin()));
        std::stringstream log;
        log << std::ifstream(file("Log.txt")).rdbuf();
        const bool logged = log.str().find("bytes on 1 connection not sent: reset") != std::string::npos;
        if (test.peerReadsDuringTheWrites) {
            EXPECT_EQ(end, 0);
            EXPECT_EQ(received.size(), kSize);
            EXPECT_FALSE(logged) << log.str();
        } else {
            EXPECT_EQ(end, -1);
            EXPECT_EQ(endError, ECONNRESET);
            EXPECT_LT(received.size(), kSize);
            EXPECT_TRUE(logged) << log.str();
        }
    }
}

TEST_F(NetworkLifecycleTest, AFailedInitLeavesTheNetworkAlone) {
    // Not a structured binding: clang before 16 cannot capture one in a lambda.
    const tovra::test::LibraryPair pair = tovra::test::connectToLibraryServer();
    const int client = pair.client, server = pair.server;
    ASSERT_GE(client, 0);
    ASSERT_GE(server, 0);
    setenv("TOVRA_MEDIA_SEED", "not a number", 1);
    ASSERT_EQ(init(), -1);

    EXPECT_EQ(dxlib_tcp_is_connect(client), 1);
    EXPECT_EQ(dxlib_tcp_is_connect(server), 1);
    const std::vector<unsigned char> bytes = pattern(3000);
    EXPECT_EQ(dxlib_tcp_write(client, bytes.data(), 3000), 0);
    EXPECT_TRUE(waitFor([&] { return dxlib_tcp_read_incomplete_size(server) == 3000; }));
    std::vector<unsigned char> received(3000);
    EXPECT_EQ(dxlib_tcp_read(server, received.data(), 3000), 0);
    EXPECT_EQ(received, bytes);
    EXPECT_EQ(dxlib_tcp_lost(), -1);
}

// A 16-bit mono WAVE file of that many silent frames at 48 kHz.
std::vector<unsigned char> silentWave(std::uint32_t frames) {
    std::vector<unsigned char> file;
    const auto text = [&](const char* four) { file.insert(file.end(), four, four + 4); };
    const auto number = [&](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) file.push_back(static_cast<unsigned char>(value >> (8 * i)));
    };
    text("RIFF");
    number(36 + frames * 2, 4);
    text("WAVE");
    text("fmt ");
    number(16, 4);
    number(1, 2);  // PCM
    number(1, 2);  // channels
    number(48000, 4);
    number(48000 * 2, 4);
    number(2, 2);
    number(16, 2);
    text("data");
    number(frames * 2, 4);
    file.resize(file.size() + frames * 2, 0);
    return file;
}

// The peer half-closes just before a play of type 0; only the wait's own
// pumping can see that and close the library's end, which the peer then
// sees without another call to the library.
TEST_F(NetworkLifecycleTest, AWaitingSoundPlayPumpsTheNetwork) {
    ASSERT_EQ(init(), 0);
    const std::vector<unsigned char> wave = silentWave(4800);
    const int sound = dxlib_sound_load_from_memory(wave.data(), static_cast<int>(wave.size()));
    ASSERT_GE(sound, 0);
    const tovra::test::Listener listener;
    const int handle = dxlib_tcp_client_open(listener.port, 127, 0, 0, 1);
    const Descriptor peer = listener.accept();
    ASSERT_TRUE(peer.valid());
    ASSERT_TRUE(waitFor([&] { return dxlib_tcp_is_connect(handle) == 1; }));

    ASSERT_EQ(shutdown(peer.get(), SHUT_WR), 0);
    ASSERT_EQ(dxlib_sound_play(sound, dxlib_sound_type_normal), 0);
    pollfd closed{peer.get(), POLLIN, 0};
    ASSERT_EQ(::poll(&closed, 1, 2000), 1);
    std::vector<unsigned char> ignored;
    EXPECT_EQ(tovra::test::receiveSome(peer.get(), ignored), 0);
    EXPECT_EQ(dxlib_tcp_lost(), handle);
}

TEST_F(NetworkLifecycleTest, TheLogNamesTheAddressOfAFailedConnect) {
    ASSERT_EQ(init(800, 600, 1), 0);
    const int port = tovra::test::freePort();
    const int handle = dxlib_tcp_client_open(port, 127, 0, 0, 1);
    ASSERT_GE(handle, 0);
    EXPECT_EQ(awaitReport(dxlib_tcp_lost), handle);
    EXPECT_EQ(dxlib_window_exit(), 0);
    std::stringstream log;
    log << std::ifstream(file("Log.txt")).rdbuf();
    EXPECT_NE(log.str().find("127.0.0.1:" + std::to_string(port)), std::string::npos) << log.str();
}

}  // namespace
