// Bytes waiting in one direction of a connection: appended at the back,
// taken from the front, kept in blocks so that neither side ever moves the
// bytes already waiting and the memory held follows what waits.
#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <span>

namespace tovra::platform::net {

class ByteQueue {
public:
    // A block holds what one call to the system brings, within these sizes:
    // large enough that a fast stream takes few calls, small enough that a
    // few bytes waiting on many connections hold little memory.
    static constexpr std::size_t kSmallestBlock = 4 * 1024;
    static constexpr std::size_t kLargestBlock = 256 * 1024;

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

    void append(const void* data, std::size_t length);
    // Room at the back for the socket to fill: what is left in the last
    // block, or a new block for about `wanted` bytes. The bytes count once
    // commit() says how many were written.
    std::span<unsigned char> space(std::size_t wanted);
    // Keeps the first `written` bytes of the last space(); 0 gives the room
    // back, so an idle connection holds no block.
    void commit(std::size_t written);

    // The waiting bytes from the front, one span per block, at most `count`.
    std::size_t front(std::span<const unsigned char>* pieces, std::size_t count) const;
    // Drops `length` bytes (at most size()) from the front.
    void consume(std::size_t length);
    // Copies the first `length` bytes (at most size()) out and drops them.
    void take(void* out, std::size_t length);
    void clear();

private:
    struct Block {
        explicit Block(std::size_t capacity)
            : bytes(std::make_unique_for_overwrite<unsigned char[]>(capacity)), capacity(capacity) {}
        std::unique_ptr<unsigned char[]> bytes;
        std::size_t capacity, begin = 0, end = 0;
    };
    std::deque<Block> blocks_;
    std::size_t size_ = 0;
};

}  // namespace tovra::platform::net
