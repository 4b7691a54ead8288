// One table for every object the library hands out as an int handle.
//
// A handle packs its kind, a generation and a slot index:
//   bits 28..30 kind (1..6), bits 16..27 generation, bits 0..15 slot.
// The kind keeps every handle positive and non-zero; the generation keeps a
// released handle invalid after its slot has been reused, and survives
// clear(), so handles from before a shut-down stay invalid after the next
// start. The generation has 12 bits and wraps: after 4,096 reuses of one
// slot, a handle released that long ago names the slot's new object. Free
// slots are reused oldest first, which puts that off as long as it can be.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace tovra::platform::handles {

enum class HandleKind : std::uint8_t { Graphics = 1, Font = 2, Sound = 3, File = 4, TcpConnection = 5, UdpSocket = 6 };

// Anything stored in the table; the table owns it and destroys it on release.
class HandleObject {
public:
    virtual ~HandleObject() = default;
};

class HandleTable {
public:
    static constexpr int kMaxSlots = 1 << 16;

    // A new handle (> 0) that carries its kind, or -1 when the table is full.
    int add(HandleKind kind, std::unique_ptr<HandleObject> object);
    // The object of a live handle of that kind, else null.
    HandleObject* find(int handle, HandleKind kind) const;
    template <class T>
    T* get(int handle, HandleKind kind) const {
        return static_cast<T*>(find(handle, kind));
    }
    // Frees a live handle of any kind: 0, or -1 when invalid or already released.
    int release(int handle);
    // Calls fn(handle, object) for every live handle of a kind. fn must not
    // add or release handles.
    void forEach(HandleKind kind, const std::function<void(int, HandleObject&)>& fn) const;
    // Frees everything (platform shut-down).
    void clear();

private:
    struct Slot {
        std::unique_ptr<HandleObject> object;  // null: free
        HandleKind kind = HandleKind::Graphics;
        std::uint16_t generation = 0;
    };
    const Slot* live(int handle) const;

    std::vector<Slot> slots_;
    std::deque<int> freeSlots_;  // reused oldest first, so stale handles age out
};

}  // namespace tovra::platform::handles
