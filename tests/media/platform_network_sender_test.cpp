// The network's sending thread and a connection's send queue, driven as a
// connection drives them, with the thread held at chosen points so that
// the order of events is the one under test every time.
#include <gtest/gtest.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

#include "loopback.h"
#include "platform/net/sender.h"

namespace {

namespace net = tovra::platform::net;
using tovra::test::Descriptor;
using tovra::test::pattern;
using tovra::test::waitFor;

// Holds the sending thread at its next queue until let go.
class Gate {
public:
    void operator()() {
        std::unique_lock hold(mutex_);
        if (!closed_) return;
        reached_ = true;
        changed_.notify_all();
        changed_.wait(hold, [this] { return !closed_; });
    }
    void close() {
        const std::lock_guard hold(mutex_);
        closed_ = true;
        reached_ = false;
    }
    bool reached() {
        const std::lock_guard hold(mutex_);
        return reached_;
    }
    void open() {
        const std::lock_guard hold(mutex_);
        closed_ = false;
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool closed_ = false, reached_ = false;
};

class SenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        const tovra::test::Listener listener;
        ASSERT_GT(listener.port, 0);
        sending = tovra::test::connectTo(listener.port);
        receiving = listener.accept();
        ASSERT_TRUE(sending.valid());
        ASSERT_TRUE(receiving.valid());
        // Small buffers, so that a few hundred kilobytes fill the socket.
        const int small = 16 << 10;
        setsockopt(sending.get(), SOL_SOCKET, SO_SNDBUF, &small, sizeof small);
        setsockopt(receiving.get(), SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
        sender.setBeforeSending([this] { gate(); });
        ASSERT_TRUE(sender.start());
        queue = std::make_shared<net::SendQueue>(sender.queuedEverywhere());
        queue->descriptor = sending.get();
        queue->handle = 1;
    }
    void TearDown() override {
        gate.open();
        sender.stop();
    }

    // The bytes go to the thread, which fills the socket and waits for
    // room; then the peer reads (into `received`) until the room reported
    // brings the thread to the gate, with the queue in its hand. False when
    // either does not come.
    bool holdTheThreadWhenRoomComes(const std::vector<unsigned char>& bytes, std::vector<unsigned char>& received) {
        {
            const std::lock_guard hold(queue->lock);
            queue->append(bytes);
            sender.post(queue);
        }
        const bool full = waitFor([&] {
            const std::lock_guard hold(queue->lock);
            return queue->owner == net::SendQueue::Owner::WaitingForRoom;
        });
        gate.close();
        return full && waitFor([&] {
                   tovra::test::receiveSome(receiving.get(), received);
                   return gate.reached();
               });
    }

    // What the peer reads, until `size` bytes have come or the wait's limit.
    std::vector<unsigned char> receive(std::size_t size) {
        std::vector<unsigned char> received;
        waitFor([&] {
            tovra::test::receiveSome(receiving.get(), received);
            return received.size() >= size;
        });
        return received;
    }

    Descriptor sending, receiving;
    Gate gate;
    net::Sender sender;
    std::shared_ptr<net::SendQueue> queue;
};

// The thread waits for room in a full socket. Room comes, and the thread
// is held with the queue in hand before it looks at it, while a large
// write takes the queue for the pump, the pump sends everything and gives
// the queue back, and small writes come. Once let go, the thread sends
// them, fills the socket again and must wait for room anew: every byte
// reaches the peer.
TEST_F(SenderTest, AQueueTakenByThePumpAndGivenBackWhileTheThreadLooksAwayIsStillSent) {
    const std::vector<unsigned char> first = pattern(512 << 10), second = pattern(2 << 20, first.size());
    std::vector<unsigned char> received;
    ASSERT_TRUE(holdTheThreadWhenRoomComes(first, received));
    {
        // The large write's part: the pump takes the queue.
        std::unique_lock hold(queue->lock);
        queue->awaitSend(hold);
        sender.handOver(queue, net::SendQueue::Owner::Pump);
    }
    // The pump sends it all as the peer reads, and gives the queue back.
    ASSERT_TRUE(waitFor([&] {
        tovra::test::receiveSome(receiving.get(), received);
        const std::lock_guard hold(queue->lock);
        std::span<const unsigned char> nothingMore;
        EXPECT_NE(queue->sendHere(nothingMore), net::SendQueue::Outcome::Failed);
        if (!queue->bytes.empty()) return false;
        sender.handOver(queue, net::SendQueue::Owner::Idle);
        return true;
    }));
    {
        const std::lock_guard hold(queue->lock);
        queue->append(second);
        sender.post(queue);
    }
    gate.open();

    std::vector<unsigned char> rest = receive(first.size() + second.size() - received.size());
    received.insert(received.end(), rest.begin(), rest.end());
    std::vector<unsigned char> expected = first;
    expected.insert(expected.end(), second.begin(), second.end());
    EXPECT_EQ(received.size(), expected.size());
    EXPECT_TRUE(received == expected);
}

// Room comes and the thread is held with the queue in hand while the
// connection closes its socket and a new socket takes the same descriptor.
// Let go, the thread sends nothing on it: the new socket's peer receives
// only what a queue of its own sends, which the thread takes after.
TEST_F(SenderTest, AQueueClosedWhileTheThreadHoldsItIsNeverSentOnItsDescriptorAgain) {
    std::vector<unsigned char> received;
    ASSERT_TRUE(holdTheThreadWhenRoomComes(pattern(512 << 10), received));
    const int descriptor = sending.get();
    const tovra::test::Listener listener;
    {
        std::unique_lock hold(queue->lock);
        queue->awaitSend(hold);
        sender.handOver(queue, net::SendQueue::Owner::Closed);
        queue->descriptor = -1;
        queue->drop();
        sending.reset();
    }
    Descriptor reused = tovra::test::connectTo(listener.port);
    const Descriptor reusedPeer = listener.accept();
    ASSERT_EQ(reused.get(), descriptor);
    ASSERT_TRUE(reusedPeer.valid());
    const auto own = std::make_shared<net::SendQueue>(sender.queuedEverywhere());
    own->descriptor = reused.get();
    const std::vector<unsigned char> marker = pattern(100, 7);
    gate.open();
    {
        const std::lock_guard hold(own->lock);
        own->append(marker);
        sender.post(own);
    }
    std::vector<unsigned char> onTheReused;
    EXPECT_TRUE(waitFor([&] {
        tovra::test::receiveSome(reusedPeer.get(), onTheReused);
        return onTheReused.size() >= marker.size();
    }));
    EXPECT_TRUE(onTheReused == marker);
    const std::lock_guard hold(queue->lock);
    EXPECT_EQ(queue->owner, net::SendQueue::Owner::Closed);
    EXPECT_EQ(sender.queuedEverywhere().load(), 0u);
}

}  // namespace
