/*
 * Holds a byte stream as a deque of blocks, each with a waiting range from begin to end. Writers
 * ask for room, fill it and commit it, while readers look at the front and consume. The total size
 * always equals the sum of those ranges, and a drained block is dropped at once.
 */
#include "platform/net/byte_queue.h"

#include <algorithm>
#include <cstring>

namespace tovra::platform::net {

void ByteQueue::append(const void* data, std::size_t length) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    // Fills the last block's room first: 300 KiB into an empty queue makes blocks of 256 and 44
    // KiB.
    while (length > 0) {
        const std::span<unsigned char> room = space(length);
        const std::size_t piece = std::min(room.size(), length);
        std::memcpy(room.data(), bytes, piece);
        commit(piece);
        bytes += piece;
        length -= piece;
    }
}

std::span<unsigned char> ByteQueue::space(std::size_t wanted) {
    // The wanted size matters just for a new block; the room returned may be smaller.
    if (blocks_.empty() || blocks_.back().end == blocks_.back().capacity) {
        blocks_.emplace_back(std::clamp(wanted, kSmallestBlock, kLargestBlock));
    }
    Block& last = blocks_.back();
    return {last.bytes.get() + last.end, last.capacity - last.end};
}

// Needs a preceding space(), and written must not exceed the room it gave.
void ByteQueue::commit(std::size_t written) {
    Block& last = blocks_.back();
    last.end += written;
    size_ += written;
    if (last.begin == last.end) blocks_.pop_back();
}

// The spans point into the blocks and end with consume(), take() or clear().
std::size_t ByteQueue::front(std::span<const unsigned char>* pieces, std::size_t count) const {
    std::size_t filled = 0;
    for (auto block = blocks_.begin(); block != blocks_.end() && filled < count; ++block) {
        pieces[filled++] = {block->bytes.get() + block->begin, block->end - block->begin};
    }
    return filled;
}

void ByteQueue::consume(std::size_t length) {
    length = std::min(length, size_);
    size_ -= length;
    while (length > 0) {
        Block& first = blocks_.front();
        const std::size_t piece = std::min(length, first.end - first.begin);
        first.begin += piece;
        length -= piece;
        if (first.begin == first.end) blocks_.pop_front();
    }
}

void ByteQueue::take(void* out, std::size_t length) {
    auto* bytes = static_cast<unsigned char*>(out);
    // This limit also keeps the loop from running past the last block.
    length = std::min(length, size_);
    std::size_t copied = 0;
    for (auto block = blocks_.begin(); copied < length; ++block) {
        const std::size_t piece = std::min(length - copied, block->end - block->begin);
        std::memcpy(bytes + copied, block->bytes.get() + block->begin, piece);
        copied += piece;
    }
    consume(length);
}

void ByteQueue::clear() {
    blocks_.clear();
    size_ = 0;
}

}  // namespace tovra::platform::net
