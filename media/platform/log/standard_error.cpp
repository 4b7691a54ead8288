#include "platform/log/standard_error.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/log/log.h"

namespace tovra::platform::log {

namespace {

// A file in memory for what is written meanwhile. A web browser's files
// are all in memory; it has no memfd_create.
int keptFile() {
#ifdef __EMSCRIPTEN__
    std::FILE* file = std::tmpfile();
    if (!file) return -1;
    const int kept = dup(fileno(file));
    std::fclose(file);
    return kept;
#else
    return memfd_create("tovra_media stderr", MFD_CLOEXEC);
#endif
}

}  // namespace

StandardErrorToLog::StandardErrorToLog() {
    if (writesToStandardError()) return;
    // First, so that a closed stderr stays closed: the file made next
    // would take its number.
    saved_ = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    if (saved_ < 0) return;
    std::fflush(stderr);
    kept_ = keptFile();
    if (kept_ >= 0 && dup2(kept_, STDERR_FILENO) >= 0) return;
    if (kept_ >= 0) ::close(kept_);
    ::close(saved_);
    kept_ = saved_ = -1;
}

StandardErrorToLog::~StandardErrorToLog() {
    if (kept_ < 0) return;
    std::fflush(stderr);
    dup2(saved_, STDERR_FILENO);
    ::close(saved_);
    std::string written;
    char block[4096];
    for (ssize_t got; (got = pread(kept_, block, sizeof block, static_cast<off_t>(written.size()))) > 0;) {
        written.append(block, static_cast<std::size_t>(got));
    }
    ::close(kept_);
    for (std::size_t start = 0; start < written.size();) {
        const std::size_t end = std::min(written.find('\n', start), written.size());
        write(std::string_view(written).substr(start, end - start));
        start = end + 1;
    }
}

}  // namespace tovra::platform::log
