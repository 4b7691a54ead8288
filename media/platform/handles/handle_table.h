// One table for every object the library hands out as an int handle.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace tovra::platform {

enum class HandleKind : std::uint8_t { Graphics = 1, Font = 2, Sound = 3, File = 4, Network = 5 };

// Anything stored in the table; the table owns it and destroys it on release.
class HandleObject {
public:
    virtual ~HandleObject() = default;
};

class HandleTable {
public:
    // A new handle (> 0) that carries its kind, or -1 when the table is full.
    int add(HandleKind kind, std::unique_ptr<HandleObject> object);
    // The object of a live handle of that kind, else null.
    HandleObject* find(int handle, HandleKind kind) const;
    template <class T> T* get(int handle, HandleKind kind) const { return static_cast<T*>(find(handle, kind)); }
    // Frees a live handle of any kind: 0, or -1 when invalid or already released.
    int release(int handle);
    // Calls fn(handle, object) for every live handle of a kind.
    void forEach(HandleKind kind, const std::function<void(int, HandleObject&)>& fn) const;
    // Frees everything (platform shut-down).
    void clear();
};

HandleTable& handleTable();

}  // namespace tovra::platform
