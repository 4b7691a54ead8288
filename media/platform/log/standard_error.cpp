#include "platform/log/standard_error.h"

#include <fcntl.h>
#include <limits.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/log/log.h"

namespace tovra::platform::log {

StandardErrorToLog::StandardErrorToLog() {
#ifdef __EMSCRIPTEN__
    // In a web browser standard error is the page's console, apart from the
    // program's own output, and Emscripten's emulated descriptors do not
    // survive this dance: a file opened while stderr is a pipe is unusable
    // once stderr is put back. Nothing is kept.
    return;
#endif
    if (writesToStandardError()) return;
    // First, so that a closed stderr stays closed: the pipe made next
    // would take its number.
    saved_ = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    if (saved_ < 0) return;
    std::fflush(stderr);
    int ends[2];
    // A pipe, not a file: what is kept is bounded by the pipe, and no
    // RLIMIT_FSIZE applies to it. Writes to a full pipe fail at once
    // rather than wait, as nothing reads it until the end.
    if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) == 0) {
        if (dup2(ends[1], STDERR_FILENO) >= 0) {
            ::close(ends[1]);
            kept_ = ends[0];
            return;
        }
        ::close(ends[0]);
        ::close(ends[1]);
    }
    ::close(saved_);
    saved_ = -1;
}

StandardErrorToLog::~StandardErrorToLog() {
    if (kept_ < 0) return;
    std::fflush(stderr);
    dup2(saved_, STDERR_FILENO);
    ::close(saved_);
    const int capacity = fcntl(kept_, F_GETPIPE_SZ);
    std::string written;
    char block[4096];
    for (ssize_t got; (got = read(kept_, block, sizeof block)) > 0;)
        written.append(block, static_cast<std::size_t>(got));
    ::close(kept_);
    for (std::size_t start = 0; start < written.size();) {
        const std::size_t end = std::min(written.find('\n', start), written.size());
        write(std::string_view(written).substr(start, end - start));
        start = end + 1;
    }
    // A write that finds less room than it needs fails whole (up to
    // PIPE_BUF bytes are written at once or not at all): a pipe within that
    // of its capacity was full.
    if (capacity > 0 && written.size() + PIPE_BUF > static_cast<std::size_t>(capacity))
        write("(the libraries wrote more on stderr than the " + std::to_string(capacity) + " bytes kept)");
}

}  // namespace tovra::platform::log
