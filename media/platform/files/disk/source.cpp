#include "platform/files/disk/source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>

namespace tovra::platform::files {

namespace {

class DiskStream : public FileStream {
public:
    DiskStream(int descriptor, std::int64_t size) : descriptor_(descriptor), size_(size) {}
    ~DiskStream() override { ::close(descriptor_); }
    DiskStream(const DiskStream&) = delete;
    DiskStream& operator=(const DiskStream&) = delete;

    std::int64_t read(void* buffer, std::size_t size) override {
        return readUntilFull(buffer, size, [this](unsigned char* into, std::size_t wanted) -> std::int64_t {
            for (;;) {
                const ssize_t got = ::read(descriptor_, into, wanted);
                // A signal cuts a read short without a fault.
                if (got >= 0 || errno != EINTR) return got;
            }
        });
    }
    std::int64_t size() const override { return size_; }

private:
    int descriptor_;
    std::int64_t size_;
};

// The regular file at a path exactly as written, or null; missing tells
// whether nothing at all is there, and failure why what is there does not
// open.
std::unique_ptr<FileStream> openRegularFile(const std::string& path, bool& missing, std::string& failure) {
    // Without O_NONBLOCK, opening a pipe that has no writer would wait for one.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    missing = descriptor < 0 && (errno == ENOENT || errno == ENOTDIR);
    if (descriptor < 0) {
        if (!missing) failure = std::string("not readable (") + std::strerror(errno) + ")";
        return nullptr;
    }
    struct stat info;
    if (::fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(descriptor);
        failure = "not a regular file (a folder, pipe or device)";
        return nullptr;
    }
    return std::make_unique<DiskStream>(descriptor, static_cast<std::int64_t>(info.st_size));
}

}  // namespace

std::unique_ptr<FileStream> DiskSource::open(const std::string& path, std::string& failure) {
    bool missing = false;
    if (std::unique_ptr<FileStream> file = openRegularFile(path, missing, failure)) return file;
    // Only a missing name is looked for in other cases, so a path that exists
    // as written costs no look-up.
    if (!missing) return nullptr;
    const std::optional<std::string> found = listings_.findPath(path, true);
    return found ? openRegularFile(*found, missing, failure) : nullptr;
}

}  // namespace tovra::platform::files
