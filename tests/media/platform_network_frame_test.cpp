// What a server's frame costs the network in looks at the system: the
// network under its exports, with its count of pumps, serving 1,000 plain
// sockets of the test's own.
#include <gtest/gtest.h>
#include <time.h>

#include <cstring>
#include <vector>

#include "loopback.h"
#include "platform/handles/handle_table.h"
#include "platform/net/network.h"

namespace {

namespace net = tovra::platform::net;
using tovra::test::Descriptor;
using tovra::test::waitFor;

constexpr int kConnections = 1000;
constexpr std::size_t kMessage = 64;

std::int64_t nowMicroseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1'000'000 + now.tv_nsec / 1000;
}

class NetworkFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!tovra::test::allowDescriptors(2 * kConnections + 64)) GTEST_SKIP() << "too few file descriptors";
        int port = -1;
        for (int attempt = 0; attempt < 20 && port < 0; ++attempt) {
            const int candidate = tovra::test::freePort();
            if (network.listenOpen(candidate) == 0) port = candidate;
        }
        ASSERT_GT(port, 0);
        for (int i = 0; i < kConnections; ++i) {
            peers.push_back(tovra::test::connectTo(port));
            ASSERT_TRUE(peers.back().valid());
        }
        ASSERT_TRUE(waitFor([&] {
            for (int handle; (handle = network.listenAccept()) != -1;) handles.push_back(handle);
            return handles.size() == peers.size();
        }));
    }

    // Every peer sends its message; on loopback it is in the library's
    // socket when the send returns.
    void sendFromEveryPeer(unsigned char mark) {
        for (std::size_t i = 0; i < peers.size(); ++i) {
            unsigned char message[kMessage];
            std::memset(message, mark + static_cast<unsigned char>(i), kMessage);
            ASSERT_EQ(send(peers[i].get(), message, kMessage, 0), static_cast<ssize_t>(kMessage));
        }
    }

    tovra::platform::handles::HandleTable table;
    net::Network network{table};
    std::vector<Descriptor> peers;
    std::vector<int> handles;
};

// The frame's pump receives every message; the frame's reads and answers
// make no look of their own, and every peer gets its answer.
TEST_F(NetworkFrameTest, AFrameThatReadsAThousandConnectionsLooksAtTheSystemOnce) {
    for (const unsigned char mark : {0, 100}) {
        SCOPED_TRACE(mark);
        sendFromEveryPeer(mark);
        const std::uint64_t before = network.pumps();
        network.pump();
        for (std::size_t i = 0; i < handles.size(); ++i) {
            unsigned char message[kMessage] = {};
            ASSERT_EQ(network.read(handles[i], message, kMessage), 0) << i;
            EXPECT_EQ(message[kMessage - 1], static_cast<unsigned char>(mark + i));
            ASSERT_EQ(network.write(handles[i], message, kMessage), 0);
        }
        EXPECT_EQ(network.pumps() - before, 1u);
        network.catchUpSending();
        for (std::size_t i = 0; i < peers.size(); ++i) {
            std::vector<unsigned char> answer;
            ASSERT_TRUE(waitFor([&] {
                tovra::test::receiveSome(peers[i].get(), answer);
                return answer.size() >= kMessage;
            }));
            EXPECT_EQ(answer, std::vector<unsigned char>(kMessage, static_cast<unsigned char>(mark + i)));
        }
    }
}

// Reads of connections with nothing to read look again only as often as
// the network allows, not once per read; a message that comes meanwhile is
// read by one of those looks.
TEST_F(NetworkFrameTest, ReadsOfIdleConnectionsLookAgainAtMostOncePerInterval) {
    network.pump();
    const std::uint64_t before = network.pumps();
    const std::int64_t start = nowMicroseconds();
    unsigned char message[kMessage];
    for (const int handle : handles) EXPECT_EQ(network.read(handle, message, kMessage), -1);
    const std::int64_t elapsed = nowMicroseconds() - start;
    EXPECT_LE(network.pumps() - before, static_cast<std::uint64_t>(elapsed / net::kLookAgainAfter + 1));

    sendFromEveryPeer(7);
    EXPECT_TRUE(waitFor([&] { return network.read(handles.back(), message, kMessage) == 0; }));
    EXPECT_EQ(message[0], static_cast<unsigned char>(7 + handles.size() - 1));
}

}  // namespace
