// What the file layer reads through: sources (the disk, archives) that each
// may hold a file, and the open files they hand out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/files/file_identity.h"

namespace tovra::platform::files {

// An open file with a read position at its start.
class FileStream {
public:
    virtual ~FileStream() = default;
    // Reads up to size bytes and advances: the number read, fewer only at
    // the end of the file, or -1 when reading fails (and from then on).
    virtual std::int64_t read(void* buffer, std::size_t size) = 0;
    // Why a read gave -1, in the words of the log: what failed, and for an
    // archive entry which entry of which archive.
    virtual std::string failure() const = 0;
    // The file on disk being read, as it was when it was opened; none for
    // what no one file on disk holds as it is read (an archive entry).
    virtual std::optional<FileIdentity> identity() const { return std::nullopt; }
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

class FileSource {
public:
    virtual ~FileSource() = default;
    // The file at a path (UTF-8, '/' between names), or null when this
    // source has no file there that can be opened: then failure says why
    // when the source has something there, and is left empty when not.
    virtual std::unique_ptr<FileStream> open(const std::string& path, std::string& failure) = 0;
    // The size of the file at a path, or nothing, with failure as for open.
    virtual std::optional<std::int64_t> size(const std::string& path, std::string& failure) {
        const std::unique_ptr<FileStream> file = open(path, failure);
        return file ? std::optional(file->size()) : std::nullopt;
    }
    // The identity that open(path) would give its file, found without
    // opening or reading anything; none when this source has no file there
    // or none of its files has one.
    virtual std::optional<FileIdentity> identify(const std::string& path) {
        static_cast<void>(path);
        return std::nullopt;
    }
};

}  // namespace tovra::platform::files
