#include "platform/net/sender.h"

#include <pthread.h>
#include <signal.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <span>
#include <system_error>
#include <utility>

#include "platform/log/log.h"

namespace tovra::platform::net {

namespace {

// Blocks handed to the system in one call: up to four megabytes.
constexpr std::size_t kPiecesPerSend = 16;
constexpr int kEventsPerWait = 64;

}  // namespace

SendQueue::Outcome SendQueue::sendAll(std::unique_lock<std::mutex>* held, std::span<const unsigned char>* after) {
    const auto pending = [&] { return !bytes.empty() || (after && !after->empty()); };
    // The connection waiting to send or close itself is not kept waiting
    // for more than the call under way.
    while (pending() && !(held && awaited)) {
        std::span<const unsigned char> pieces[kPiecesPerSend];
        iovec vectors[kPiecesPerSend];
        std::size_t count = bytes.front(pieces, kPiecesPerSend), queued = 0;
        for (std::size_t i = 0; i < count; ++i) {
            vectors[i] = {const_cast<unsigned char*>(pieces[i].data()), pieces[i].size()};
            queued += pieces[i].size();
        }
        // The bytes after the queue join the call once all of the queue is
        // in it, so that their order is kept.
        std::size_t offered = queued;
        if (after && !after->empty() && queued == bytes.size() && count < kPiecesPerSend) {
            vectors[count++] = {const_cast<unsigned char*>(after->data()), after->size()};
            offered += after->size();
        }
        msghdr message{};
        message.msg_iov = vectors;
        message.msg_iovlen = count;
        if (held) {
            owner = Owner::SendingOnThread;
            held->unlock();
        }
        // MSG_NOSIGNAL: a peer that has gone makes this fail instead of
        // raising SIGPIPE.
        const ssize_t taken = sendmsg(descriptor, &message, MSG_NOSIGNAL | MSG_DONTWAIT);
        const int error = errno;
        // Still the thread's until its caller says whose it is next.
        if (held) held->lock();
        if (taken < 0) {
            if (error == EINTR) continue;
            if (error == EAGAIN || error == EWOULDBLOCK) return Outcome::Full;
            failure = errorText(error);
            drop();
            return Outcome::Failed;
        }
        const auto fromQueue = std::min(static_cast<std::size_t>(taken), queued);
        consume(fromQueue);
        if (after && static_cast<std::size_t>(taken) > fromQueue) *after = after->subspan(taken - fromQueue);
        if (static_cast<std::size_t>(taken) < offered) return Outcome::Full;
    }
    return Outcome::Drained;
}

void SendQueue::append(std::span<const unsigned char> more) {
    bytes.append(more.data(), more.size());
    queuedEverywhere_.fetch_add(more.size(), std::memory_order_relaxed);
}

void SendQueue::consume(std::size_t sent) {
    bytes.consume(sent);
    queuedEverywhere_.fetch_sub(sent, std::memory_order_relaxed);
}

void SendQueue::drop() {
    queuedEverywhere_.fetch_sub(bytes.size(), std::memory_order_relaxed);
    bytes.clear();
}

void SendQueue::awaitSend(std::unique_lock<std::mutex>& held) {
    if (owner != Owner::SendingOnThread) return;
    awaited = true;
    // The thread lets go of a queue that is awaited once its call ends.
    sent.wait(held, [this] { return owner != Owner::SendingOnThread; });
    awaited = false;
}

Sender::~Sender() { stop(); }

void Sender::stop() {
    if (!thread_.joinable()) return;
    {
        const std::lock_guard hold(mutex_);
        stopping_ = true;
    }
    wake();
    thread_.join();
}

bool Sender::start() {
    Socket wakeUp(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC));
    Socket poller(epoll_create1(EPOLL_CLOEXEC));
    epoll_event interest{};
    interest.events = EPOLLIN;
    interest.data.ptr = nullptr;  // the wake-up's mark; sockets carry their queues
    if (!wakeUp.valid() || !poller.valid() ||
        epoll_ctl(poller.descriptor(), EPOLL_CTL_ADD, wakeUp.descriptor(), &interest) != 0) {
        log::write("network cannot start its sending thread: " + errorText());
        return false;
    }
    wakeUp_ = std::move(wakeUp);
    poller_ = std::move(poller);
    // The program's signals are for its own threads: this one blocks them
    // all, from its start (a new thread inherits the mask).
    sigset_t all, before;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &before);
    try {
        thread_ = std::thread([this] { run(); });
    } catch (const std::system_error& error) {
        log::write(std::string("network cannot start its sending thread: ") + error.what());
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    return thread_.joinable();
}

void Sender::wake() {
    const std::uint64_t one = 1;
    // Fails only when the counter would overflow, which leaves it readable.
    [[maybe_unused]] const ssize_t written = ::write(wakeUp_.descriptor(), &one, sizeof one);
}

void Sender::giveToThread(const std::shared_ptr<SendQueue>& queue) {
    bool wasSleeping = false;
    {
        const std::lock_guard hold(mutex_);
        posted_.push_back(queue);
        wasSleeping = std::exchange(sleeping_, false);
    }
    if (wasSleeping) wake();
}

void Sender::list(const std::shared_ptr<SendQueue>& queue) {
    queue->owner = SendQueue::Owner::Listed;
    giveToThread(queue);
}

void Sender::post(const std::shared_ptr<SendQueue>& queue) {
    if (queue->owner == SendQueue::Owner::Idle) list(queue);
}

void Sender::handOver(const std::shared_ptr<SendQueue>& queue, SendQueue::Owner next) {
    if (queue->owner == SendQueue::Owner::WaitingForRoom) {
        // Here rather than on the thread, so that no room is reported for
        // it from now on (and, before a close, so that a copy of the
        // descriptor in a child process between fork and exec does not
        // keep it registered). The thread forgets it when it next runs.
        stopAwaitingRoom(*queue);
        const std::lock_guard hold(mutex_);
        released_.push_back(queue);
    }
    // A listed queue stays on the thread's list; the thread passes over it
    // there, as it is no longer listed.
    queue->owner = next;
}

void Sender::sendListedHere() {
    std::vector<std::shared_ptr<SendQueue>> listed;
    {
        const std::lock_guard hold(mutex_);
        listed.swap(posted_);
        listed.insert(listed.end(), taken_.begin(), taken_.end());
        taken_.clear();
        if (inHand_) listed.push_back(inHand_);
    }
    for (const std::shared_ptr<SendQueue>& queue : listed) {
        std::unique_lock hold(queue->lock);
        queue->awaitSend(hold);
        switch (queue->owner) {
            case SendQueue::Owner::Listed:
            case SendQueue::Owner::Idle: {
                // Idle with bytes: the thread gave it up for this wait.
                if (queue->bytes.empty()) {
                    queue->owner = SendQueue::Owner::Idle;
                    break;
                }
                std::span<const unsigned char> nothingMore;
                const SendQueue::Outcome outcome = queue->sendHere(nothingMore);
                queue->owner = SendQueue::Owner::Idle;
                if (outcome == SendQueue::Outcome::Failed) noteFailure(queue);
                // Only the thread waits for room.
                if (outcome == SendQueue::Outcome::Full) list(queue);
                break;
            }
            case SendQueue::Owner::WaitingForRoom:
                // Taken from the thread's batch on its room's report, which
                // is not made again: the thread gets it back as it was.
                giveToThread(queue);
                break;
            case SendQueue::Owner::SendingOnThread:
            case SendQueue::Owner::Pump:
            case SendQueue::Owner::Closed:
                break;
        }
    }
}

std::vector<std::shared_ptr<SendQueue>> Sender::takeFailures() {
    const std::lock_guard hold(mutex_);
    hasFailures_.store(false, std::memory_order_relaxed);
    return std::exchange(failures_, {});
}

void Sender::run() {
    epoll_event ready[kEventsPerWait];
    for (;;) {
        bool idle = false;
        {
            const std::lock_guard hold(mutex_);
            if (stopping_) return;
            taken_.swap(posted_);
            idle = sleeping_ = taken_.empty();
        }
        // Asleep, the thread is woken by the next post; with work, it only
        // looks for full sockets that have room again, if it has any.
        const int count = idle               ? epoll_wait(poller_.descriptor(), ready, kEventsPerWait, -1)
                          : waiting_.empty() ? 0
                                             : epoll_wait(poller_.descriptor(), ready, kEventsPerWait, 0);
        forgetReleased();
        for (int i = 0; i < count; ++i) {
            auto* const key = static_cast<SendQueue*>(ready[i].data.ptr);
            if (!key) {
                std::uint64_t wakes = 0;
                [[maybe_unused]] const ssize_t read = ::read(wakeUp_.descriptor(), &wakes, sizeof wakes);
            } else if (const auto found = waiting_.find(key); found != waiting_.end()) {
                const std::lock_guard hold(mutex_);
                taken_.push_back(found->second);
            }
        }
        for (;;) {
            std::shared_ptr<SendQueue> queue;
            {
                const std::lock_guard hold(mutex_);
                if (taken_.empty()) {
                    inHand_.reset();
                    break;
                }
                queue = inHand_ = std::move(taken_.back());
                taken_.pop_back();
            }
            if (beforeSending_) beforeSending_();
            sendFrom(queue);
        }
    }
}

void Sender::sendFrom(const std::shared_ptr<SendQueue>& queue) {
    std::unique_lock hold(queue->lock);
    switch (queue->owner) {
        case SendQueue::Owner::WaitingForRoom:
            // Room came: registered again if the send fills it once more.
            stopAwaitingRoom(*queue);
            waiting_.erase(queue.get());
            break;
        case SendQueue::Owner::Listed:
            break;
        default:
            // Taken over since it was listed or reported: its new owner's.
            return;
    }
    SendQueue::Outcome outcome = queue->send(hold);
    queue->owner = SendQueue::Owner::Idle;
    if (queue->awaited) {
        // A connection waits to take the queue: it sends the rest itself.
        queue->sent.notify_all();
        if (outcome == SendQueue::Outcome::Failed) noteFailure(queue);
        return;
    }
    if (outcome == SendQueue::Outcome::Full && !awaitRoom(queue)) {
        queue->failure = "waiting for room to send failed: " + errorText();
        queue->drop();
        outcome = SendQueue::Outcome::Failed;
    }
    if (outcome == SendQueue::Outcome::Failed) noteFailure(queue);
}

void Sender::noteFailure(const std::shared_ptr<SendQueue>& queue) {
    const std::lock_guard hold(mutex_);
    failures_.push_back(queue);
    hasFailures_.store(true, std::memory_order_release);
}

bool Sender::awaitRoom(const std::shared_ptr<SendQueue>& queue) {
    // Edge-triggered: the socket reports room once after the send that
    // filled it. Its state at the registration is reported too, so room
    // that came after the send and before this is not missed.
    epoll_event interest{};
    interest.events = EPOLLOUT | EPOLLET;
    interest.data.ptr = queue.get();
    if (epoll_ctl(poller_.descriptor(), EPOLL_CTL_ADD, queue->descriptor, &interest) != 0) return false;
    waiting_.emplace(queue.get(), queue);
    queue->owner = SendQueue::Owner::WaitingForRoom;
    return true;
}

void Sender::stopAwaitingRoom(const SendQueue& queue) {
    epoll_ctl(poller_.descriptor(), EPOLL_CTL_DEL, queue.descriptor, nullptr);
}

void Sender::forgetReleased() {
    std::vector<std::shared_ptr<SendQueue>> released;
    {
        const std::lock_guard hold(mutex_);
        released.swap(released_);
    }
    for (const std::shared_ptr<SendQueue>& queue : released) {
        const std::lock_guard hold(queue->lock);
        if (queue->owner != SendQueue::Owner::WaitingForRoom) waiting_.erase(queue.get());
    }
}

}  // namespace tovra::platform::net
