// An allocator that leaves new elements as they are, for buffers that are
// written in full before they are read (decoded pictures and sounds): a
// damaged file whose header claims a huge size then fails having touched
// only what it decoded, not the gigabytes it asked for.
#pragma once

#include <memory>
#include <new>

namespace tovra::platform::common {

template <class T>
struct UninitialisedAllocator : std::allocator<T> {
    template <class U>
    struct rebind {
        using other = UninitialisedAllocator<U>;
    };
    template <class U>
    void construct(U* place) {
        ::new (static_cast<void*>(place)) U;
    }
};

}  // namespace tovra::platform::common
