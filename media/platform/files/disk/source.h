// Files on disk. Only regular files open: a folder, a pipe or a device such
// as /dev/zero is a file that cannot be opened, so that no read waits on a
// writer or goes on for ever.
#pragma once

#include "platform/files/file_source.h"
#include "platform/files/windows_path.h"

namespace tovra::platform::files {

class DiskSource : public FileSource {
public:
    // Names in another case are found through those listings.
    explicit DiskSource(FolderListings& listings) : listings_(listings) {}

    // The path as written, or else as found regardless of case.
    std::unique_ptr<FileStream> open(const std::string& path, std::string& failure) override;
    std::optional<FileIdentity> identify(const std::string& path) override;

private:
    template <class Result, class Attempt>
    Result asWrittenOrInAnyCase(const std::string& path, Attempt attempt);

    FolderListings& listings_;
};

}  // namespace tovra::platform::files
