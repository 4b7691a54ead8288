// The key for enciphered archive entries: the one copy the library keeps,
// wiped when it is replaced and when the program ends. It is never written
// anywhere, the log included.
#pragma once

#include <array>
#include <cstddef>

namespace tovra::platform::files {

class ArchiveKey {
public:
    static constexpr std::size_t kMaxLength = 12;

    ArchiveKey() = default;
    ~ArchiveKey() { wipe(); }
    ArchiveKey(const ArchiveKey&) = delete;
    ArchiveKey& operator=(const ArchiveKey&) = delete;

    // Keeps the first kMaxLength bytes of the key; null or empty: no key.
    void set(const char* key);
    // The key as a zero-terminated text, or null when there is none.
    const char* text() const { return bytes_[0] ? bytes_.data() : nullptr; }

private:
    void wipe();

    std::array<char, kMaxLength + 1> bytes_{};
};

}  // namespace tovra::platform::files
