#include "platform/files/disk/source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>

namespace tovra::platform::files {

namespace {

class DiskStream : public FileStream {
public:
    DiskStream(int descriptor, const struct stat& info) : descriptor_(descriptor), identity_(info) {}
    ~DiskStream() override { ::close(descriptor_); }
    DiskStream(const DiskStream&) = delete;
    DiskStream& operator=(const DiskStream&) = delete;

    std::int64_t read(void* buffer, std::size_t size) override {
        if (!failure_.empty()) return -1;
        return readUntilFull(buffer, size, [this](unsigned char* into, std::size_t wanted) -> std::int64_t {
            for (;;) {
                const ssize_t got = ::read(descriptor_, into, wanted);
                if (got >= 0) return got;
                // A signal cuts a read short without a fault.
                if (errno != EINTR) {
                    failure_ = std::string("not readable (") + std::strerror(errno) + ")";
                    return -1;
                }
            }
        });
    }
    std::int64_t size() const override { return static_cast<std::int64_t>(identity_.size); }
    std::string failure() const override { return failure_; }
    std::optional<FileIdentity> identity() const override { return identity_; }

private:
    int descriptor_;
    FileIdentity identity_;
    std::string failure_;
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
    return std::make_unique<DiskStream>(descriptor, info);
}

// The identity of the regular file at a path exactly as written, found
// without opening it; missing as for openRegularFile.
std::optional<FileIdentity> regularFileIdentity(const std::string& path, bool& missing) {
    struct stat info;
    const bool found = ::stat(path.c_str(), &info) == 0;
    missing = !found && (errno == ENOENT || errno == ENOTDIR);
    if (!found || !S_ISREG(info.st_mode)) return std::nullopt;
    return FileIdentity(info);
}

}  // namespace

// The path as written first: only a missing name is looked for in other
// cases, so a path that exists as written costs no look-up.
template <class Result, class Attempt>
Result DiskSource::asWrittenOrInAnyCase(const std::string& path, Attempt attempt) {
    bool missing = false;
    if (Result result = attempt(path, missing)) return result;
    if (!missing) return Result{};
    const std::optional<std::string> found = listings_.findPath(path, true);
    return found ? attempt(*found, missing) : Result{};
}

std::unique_ptr<FileStream> DiskSource::open(const std::string& path, std::string& failure) {
    return asWrittenOrInAnyCase<std::unique_ptr<FileStream>>(
        path, [&](const std::string& at, bool& missing) { return openRegularFile(at, missing, failure); });
}

std::optional<FileIdentity> DiskSource::identify(const std::string& path) {
    return asWrittenOrInAnyCase<std::optional<FileIdentity>>(path, regularFileIdentity);
}

}  // namespace tovra::platform::files
