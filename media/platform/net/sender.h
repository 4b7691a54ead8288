// The network's sending thread. On loopback the system delivers each send
// into the peer's socket within the call, so a server answering many
// connections in a frame would spend most of it inside send(); the
// program's thread only queues the bytes, and this thread hands them to the
// system.
//
// Only small writes are the thread's. What a large write leaves queued is
// sent by the program's own pump as room comes, as a bulk transfer sends
// fastest: its bytes stay in one core's cache, each pump sends more and
// receives the other end of a pair in the same process, and no wake-up of
// the thread stands between room and the next send. While the pump owns a
// queue, small writes go behind its bytes, so the order is kept.
//
// Each connection shares a SendQueue with the thread. Everything in it is
// under its lock. The thread lets go of the lock while the system takes the
// bytes, so that the program is not held up in the meantime, and marks the
// queue as sending: the bytes it hands over stay where they are, since new
// ones only go behind them (ByteQueue never moves what waits), and the
// connection waits for the mark to go before it sends itself or closes its
// socket. So the thread never sends on a descriptor that was closed,
// perhaps to be given to another socket. The queue is shared (not borrowed)
// so that the connection may go while the thread still holds it; the
// thread then finds the descriptor gone and lets go too.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/net/byte_queue.h"
#include "platform/net/socket.h"

namespace tovra::platform::net {

struct SendQueue {
    enum class Outcome { Drained, Full, Failed };

    // Counts its bytes in `queuedEverywhere` too, the sum over every queue.
    explicit SendQueue(std::atomic<std::size_t>& queuedEverywhere) : queuedEverywhere_(queuedEverywhere) {}
    SendQueue(const SendQueue&) = delete;
    SendQueue& operator=(const SendQueue&) = delete;
    ~SendQueue() { drop(); }

    // Hand the bytes to the system until all are taken, the socket is full
    // or the system refuses them (then `failure` says why and the queued
    // bytes are dropped). With the lock held and the descriptor open.
    // The sending thread's: lets go of the lock during each system call.
    Outcome send(std::unique_lock<std::mutex>& held) { return sendAll(&held, nullptr); }
    // The connection's, keeping the lock: the queued bytes, then those of
    // `after` (not queued), in the same calls; `after` keeps what the
    // system did not take.
    Outcome sendHere(std::span<const unsigned char>& after) { return sendAll(nullptr, &after); }
    // With the lock held, before the connection sends or closes itself:
    // until no send is going on.
    void awaitSend(std::unique_lock<std::mutex>& held);
    // With the lock held: bytes behind those queued, and all of them gone.
    void append(std::span<const unsigned char> more);
    void drop();

    std::mutex lock;
    // Set while the thread sends without the lock.
    bool sending = false;
    // Set while the connection waits for that send to end.
    bool awaited = false;
    std::condition_variable sent;
    ByteQueue bytes;
    // The connection's socket while it is open; -1 once the connection has
    // closed it.
    int descriptor = -1;
    // The connection's handle, for the network to find it by after a
    // failure; set before the queue is first given to the thread.
    int handle = -1;
    std::string failure;
    // On the thread's list of queues to send.
    bool listed = false;
    // Registered with the thread's epoll instance for room in a full socket.
    bool waitingForRoom = false;
    // Set and cleared by the connection, on the program's thread: bytes of
    // a large write wait, and the pump sends the queue until it is empty.
    // Set only after a send of the thread's has ended; the thread leaves
    // such a queue alone.
    bool sentByPump = false;

private:
    Outcome sendAll(std::unique_lock<std::mutex>* held, std::span<const unsigned char>* after);
    void consume(std::size_t sent);

    std::atomic<std::size_t>& queuedEverywhere_;
};

class Sender {
public:
    Sender() = default;
    // Stops the thread.
    ~Sender();
    Sender(const Sender&) = delete;
    Sender& operator=(const Sender&) = delete;

    // Makes the thread's wake-up and epoll instance and starts it; false
    // (and logged) when the system has none to give.
    bool start();
    // Ends the thread, which touches no queue from then on; the program's
    // thread owns them all.
    void stop();

    // The bytes queued on every connection together, which its queues keep.
    std::atomic<std::size_t>& queuedEverywhere() { return queuedEverywhere_; }

    // With the queue's lock held: the thread sends its bytes soon. The
    // thread is woken only when it sleeps, so a frame of writes costs one
    // wake-up, not one per write.
    void post(const std::shared_ptr<SendQueue>& queue);
    // With the queue's lock held, before the connection closes its socket
    // or takes the queue for its pump: the socket is no longer watched for
    // room, and the thread lets go of the queue.
    void withdraw(const std::shared_ptr<SendQueue>& queue);

    // On the program's thread: sends here whatever the thread has not
    // handed to the system yet (listed, taken in its batch, or in its hand
    // and not yet locked), waiting only for a send under way, so that a
    // program pumping its frames has what it wrote in one frame handed to
    // the system by the next, however late the thread runs. What still
    // waits for room goes back to the thread.
    void sendListedHere();
    // With the queue's lock held, after a send that failed (on any thread):
    // the network's next pump loses the connection.
    void noteFailure(const std::shared_ptr<SendQueue>& queue);
    // Queues whose sending failed since the last look; the first test
    // costs no lock.
    bool hasFailures() const { return hasFailures_.load(std::memory_order_acquire); }
    std::vector<std::shared_ptr<SendQueue>> takeFailures();

private:
    void run();
    void wake();
    // With the queue's lock held: onto the thread's list, waking it if it
    // sleeps.
    void list(const std::shared_ptr<SendQueue>& queue);
    // The thread's: a send, and the socket registered for room while it is
    // full and not otherwise (those two with the queue's lock held).
    void sendFrom(const std::shared_ptr<SendQueue>& queue);
    bool awaitRoom(const std::shared_ptr<SendQueue>& queue);
    void stopAwaitingRoom(const std::shared_ptr<SendQueue>& queue);

    Socket wakeUp_;  // an eventfd
    Socket poller_;  // the wake-up and the full sockets

    std::mutex mutex_;
    // Under mutex_. The thread takes the posted queues as a batch and then
    // one at a time into its hand, where the program's thread still finds
    // them.
    std::vector<std::shared_ptr<SendQueue>> posted_, taken_, failures_;
    std::shared_ptr<SendQueue> inHand_;
    bool sleeping_ = false, stopping_ = false;
    std::atomic<bool> hasFailures_{false};
    std::atomic<std::size_t> queuedEverywhere_{0};

    // The thread's own: the queues registered for room, by the key their
    // events carry, which keeps them alive while they are registered.
    std::unordered_map<SendQueue*, std::shared_ptr<SendQueue>> waiting_;

    std::thread thread_;
};

}  // namespace tovra::platform::net
