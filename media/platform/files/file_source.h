// What the file layer reads through: sources (the disk, archives) that each
// may hold a file, and the open files they hand out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace tovra::platform::files {

// An open file with a read position at its start.
class FileStream {
public:
    virtual ~FileStream() = default;
    // Reads up to size bytes and advances: the number read, fewer only at
    // the end of the file, or -1 when reading fails.
    virtual std::int64_t read(void* buffer, std::size_t size) = 0;
    // The size in bytes that the file reports: an archive entry's is what its
    // header claims, which reads need not reach.
    virtual std::int64_t size() const = 0;
};

// Fills buffer from readSome(into, wanted), which reads what it can now (the
// count, 0 at the end, -1 on a fault), until size bytes are read or the end
// comes: one system read stops short of 2 GB, a decompressor at its blocks.
template <class ReadSome>
std::int64_t readUntilFull(void* buffer, std::size_t size, ReadSome readSome) {
    auto* into = static_cast<unsigned char*>(buffer);
    std::size_t done = 0;
    while (done < size) {
        const std::int64_t got = readSome(into + done, size - done);
        if (got < 0) return -1;
        if (got == 0) break;
        done += static_cast<std::size_t>(got);
    }
    return static_cast<std::int64_t>(done);
}

// What a file is opened for: its bytes, or only its size, which an
// enciphered archive entry gives once its key passes the cipher's header,
// without the check of the whole entry that reading it needs first.
enum class OpenFor { reading, size };

class FileSource {
public:
    virtual ~FileSource() = default;
    // The file at a path (UTF-8, '/' between names), or null when this
    // source has no file there that can be opened.
    virtual std::unique_ptr<FileStream> open(const std::string& path, OpenFor purpose) = 0;
};

}  // namespace tovra::platform::files
