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

class FileSource {
public:
    virtual ~FileSource() = default;
    // The file at a path (UTF-8, '/' between names), or null when this
    // source has no file there that can be opened.
    virtual std::unique_ptr<FileStream> open(const std::string& path) = 0;
};

}  // namespace tovra::platform::files
