// Files on disk. Only regular files open: a folder, a pipe or a device such
// as /dev/zero is a file that cannot be opened, so that no read waits on a
// writer or goes on for ever.
#pragma once

#include "platform/files/file_source.h"

namespace tovra::platform::files {

class DiskSource : public FileSource {
public:
    // The path as written, or else as found regardless of case.
    std::unique_ptr<FileStream> open(const std::string& path, std::string& failure) override;
};

}  // namespace tovra::platform::files
