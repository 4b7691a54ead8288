// What tells one file on disk from another, or from itself changed: a file
// replaced, rewritten or touched has another identity.
#pragma once

#include <sys/stat.h>
#include <time.h>

namespace tovra::platform::files {

struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{}, changed{};

    explicit FileIdentity(const struct stat& info)
        : device(info.st_dev), inode(info.st_ino), size(info.st_size), modified(info.st_mtim), changed(info.st_ctim) {}

    bool operator==(const FileIdentity& other) const {
        const auto same = [](const timespec& a, const timespec& b) {
            return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
        };
        return device == other.device && inode == other.inode && size == other.size && same(modified, other.modified) &&
               same(changed, other.changed);
    }

    // Whether its times are at least that many seconds before now: a change
    // within the same tick of the file system's clock would not show in
    // them, so only a settled identity tells that a file is unchanged.
    bool settled(int seconds) const {
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        return modified.tv_sec + seconds <= now.tv_sec && changed.tv_sec + seconds <= now.tv_sec;
    }
};

}  // namespace tovra::platform::files
