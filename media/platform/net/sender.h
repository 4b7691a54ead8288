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
// under its lock, and at any time one party owns it, as its owner field
// says: nobody (idle), the thread (listed, sending, waiting for room), the
// connection (its pump, which is also what a large write, a close and the
// network's stop send as), or nobody for good (closed). Only the owner
// sends from it, and only the owner touches its registration for room;
// whoever takes a queue over removes the registration it inherits. The
// catch-up of the program's thread (sendListedHere) sends only queues that
// are listed, which it takes from the thread's list first. The thread
// lets go of the lock while the system takes the bytes, so that the
// program is not held up in the meantime: the bytes it hands over stay
// where they are, since new ones only go behind them (ByteQueue never
// moves what waits), and a connection that needs the queue (to send
// itself or to close its socket) waits for that call to end, and the
// thread then gives the queue up. So the thread never sends on a
// descriptor that was closed, perhaps to be given to another socket. The
// queue is shared (not borrowed) so that the connection may go while the
// thread still holds it; the thread then finds it closed and lets go too.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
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
    enum class Owner {
        Idle,             // nobody: the next small write lists it
        Listed,           // the thread's, on its list of queues to send
        SendingOnThread,  // the thread's, in a system call without the lock
        WaitingForRoom,   // the thread's, registered with its epoll instance
        Pump,             // the connection's pump, which sends it as room comes
        Closed,           // the connection closed its socket
    };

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
    // until the thread is in no system call for it; the thread then leaves
    // the queue idle, to be taken.
    void awaitSend(std::unique_lock<std::mutex>& held);
    // With the lock held: bytes behind those queued, and all of them gone.
    void append(std::span<const unsigned char> more);
    void drop();

    std::mutex lock;
    Owner owner = Owner::Idle;
    // Set while the connection waits for the thread's send to end, so that
    // the thread sends no more than the call under way.
    bool awaited = false;
    std::condition_variable sent;
    ByteQueue bytes;
    // The connection's socket while it is open; -1 once closed.
    int descriptor = -1;
    // The connection's handle, for the network to find it by after a
    // failure; set before the queue is first given to the thread.
    int handle = -1;
    std::string failure;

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

    // With the queue's lock held, after bytes were added: an idle queue
    // goes to the thread, which sends it soon. The thread is woken only
    // when it sleeps, so a frame of writes costs one wake-up, not one per
    // write. A queue someone owns already is sent by its owner.
    void post(const std::shared_ptr<SendQueue>& queue);
    // With the queue's lock held and no send of the thread's under way
    // (SendQueue::awaitSend): the connection takes the queue from whoever
    // has it and gives it to `next` (the pump, nobody or closed), removing
    // the registration for room that it takes over with it.
    void handOver(const std::shared_ptr<SendQueue>& queue, SendQueue::Owner next);

    // On the program's thread: sends here whatever the thread has not
    // handed to the system yet (listed, taken in its batch, or in its hand
    // and not yet locked), waiting only for a send under way, so that a
    // program pumping its frames has what it wrote in one frame handed to
    // the system by the next, however late the thread runs. What finds the
    // socket full goes back to the thread, which waits for room.
    void sendListedHere();
    // With the queue's lock held, after a send that failed (on any thread):
    // the network's next pump loses the connection.
    void noteFailure(const std::shared_ptr<SendQueue>& queue);
    // Queues whose sending failed since the last look; the first test
    // costs no lock.
    bool hasFailures() const { return hasFailures_.load(std::memory_order_acquire); }
    std::vector<std::shared_ptr<SendQueue>> takeFailures();

    // For tests that force an order of events: called on the thread with no
    // lock held before it takes each queue in hand to send it. Set before
    // start().
    void setBeforeSending(std::function<void()> hook) { beforeSending_ = std::move(hook); }

private:
    void run();
    void wake();
    // With the queue's lock held: onto the thread's list, waking it if it
    // sleeps; list() makes the queue the thread's too.
    void giveToThread(const std::shared_ptr<SendQueue>& queue);
    void list(const std::shared_ptr<SendQueue>& queue);
    // The thread's: a send, and the socket registered for room while it is
    // full and not otherwise.
    void sendFrom(const std::shared_ptr<SendQueue>& queue);
    // With the queue's lock held, by its owner: the registration for room.
    bool awaitRoom(const std::shared_ptr<SendQueue>& queue);
    void stopAwaitingRoom(const SendQueue& queue);
    // The thread's: forgets the queues whose registration another owner
    // removed, unless they are registered again.
    void forgetReleased();

    // First, so that it outlives every queue the sender keeps.
    std::atomic<std::size_t> queuedEverywhere_{0};
    Socket wakeUp_;  // an eventfd
    Socket poller_;  // the wake-up and the full sockets

    std::mutex mutex_;
    // Under mutex_. The thread takes the posted queues as a batch and then
    // one at a time into its hand, where the program's thread still finds
    // them.
    std::vector<std::shared_ptr<SendQueue>> posted_, taken_, failures_;
    // Queues taken from the thread while they waited for room.
    std::vector<std::shared_ptr<SendQueue>> released_;
    std::shared_ptr<SendQueue> inHand_;
    bool sleeping_ = false, stopping_ = false;
    std::atomic<bool> hasFailures_{false};

    // The thread's own: the queues registered for room, by the key their
    // events carry, which keeps them alive while they may be registered.
    // An event finds its queue here; whether it still waits is the queue's
    // owner field.
    std::unordered_map<SendQueue*, std::shared_ptr<SendQueue>> waiting_;

    std::function<void()> beforeSending_;
    std::thread thread_;
};

}  // namespace tovra::platform::net
