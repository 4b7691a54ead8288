#include "platform/files/file_reader.h"

#include <exception>
#include <memory>

#include "platform/files/file_layer.h"

namespace tovra::platform::files {

std::optional<std::vector<unsigned char>> readWholeFile(const char* cp932Path, std::string& failure) try {
    const std::unique_ptr<FileStream> file = openFile(cp932Path, failure);
    if (!file) return std::nullopt;
    constexpr char kTooLarge[] = "larger than 256 MB";
    if (file->size() > kMaxWholeFileSize) {
        failure = kTooLarge;
        return std::nullopt;
    }
    // Read to the end rather than trusting the size: an archive entry's is
    // only what its header claims, and a file on disk may grow meanwhile.
    // Reserved memory is touched only as the data comes.
    std::vector<unsigned char> bytes;
    bytes.reserve(static_cast<std::size_t>(file->size()));
    unsigned char chunk[64 * 1024];
    for (;;) {
        const std::int64_t got = file->read(chunk, sizeof chunk);
        if (got < 0) {
            failure = "damaged or unreadable (a read failed part way through)";
            return std::nullopt;
        }
        if (got == 0) break;
        if (static_cast<std::int64_t>(bytes.size()) + got > kMaxWholeFileSize) {
            failure = kTooLarge;
            return std::nullopt;
        }
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    return bytes;
} catch (const std::exception&) {
    failure = "too large for memory";
    return std::nullopt;
}

}  // namespace tovra::platform::files
