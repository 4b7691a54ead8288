#include "platform/log/log.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/time/clock.h"
#include "text/cp932.h"

namespace tovra::platform::log {

namespace {

// Closes a log file, but never the standard error stream.
struct FileCloser {
    void operator()(std::FILE* file) const {
        if (file != stderr) std::fclose(file);
    }
};

struct State {
    bool enabled = false;
    std::unique_ptr<std::FILE, FileCloser> file;
    std::int64_t openedAt = 0;
};

// Never destroyed: whatever reports at the end of the process, in a static
// destructor or an exit handler, still finds it.
State& state() {
    static State& log = *new State;
    return log;
}

// Per thread, as each thread asks for its own calls' failures; outside the
// library's owner, as a load that fails before init or after exit has its
// reason too.
thread_local char lastFailureLine[512];

}  // namespace

void setEnabled(bool enabled) { state().enabled = enabled; }

void open(const std::string& destination) {
    State& log = state();
    log.file.reset();
    if (destination == "stderr") {
        log.file.reset(stderr);
    } else if (!destination.empty()) {
        log.file.reset(std::fopen(destination.c_str(), "w"));
    } else if (log.enabled) {
        log.file.reset(std::fopen("Log.txt", "w"));
    }
    log.openedAt = time::microseconds();
}

void close() { state().file.reset(); }

// Formats into the stream itself, so that it cannot throw.
void write(std::string_view line) noexcept {
    State& log = state();
    if (!log.file) return;
    const long long elapsed = (time::microseconds() - log.openedAt) / 1000;
    // On the shared stream the lines say whose they are.
    const char* source = log.file.get() == stderr ? "tovra_media " : "";
    std::fprintf(log.file.get(), "%s%8lldms: %.*s\n", source, elapsed, static_cast<int>(line.size()), line.data());
    std::fflush(log.file.get());
}

bool writesToStandardError() { return state().file.get() == stderr; }

void tell(std::string_view message) {
    std::fprintf(stderr, "tovra_media: %.*s\n", static_cast<int>(message.size()), message.data());
    if (!writesToStandardError()) write(message);
}

namespace {

void keepAsLastFailure(std::string_view line) noexcept {
    const std::size_t kept = std::min(line.size(), sizeof lastFailureLine - 1);
    std::memcpy(lastFailureLine, line.data(), kept);
    lastFailureLine[kept] = '\0';
}

}  // namespace

void writeFailure(std::string_view line) noexcept {
    keepAsLastFailure(line);
    write(line);
}

void tellFailure(std::string_view line) {
    keepAsLastFailure(line);
    tell(line);
}

const char* lastFailure() noexcept { return lastFailureLine; }

void writeExportFailure(const char* exportName, const char* why) noexcept {
    char line[512];
    const int length = std::snprintf(line, sizeof line, "%s failed: %s", exportName, why);
    if (length > 0) writeFailure(std::string_view(line, std::min<std::size_t>(length, sizeof line - 1)));
}

void writeLoadFailure(std::string_view what, std::string_view reason) {
    writeFailure(std::string(what) + " not loaded: " + std::string(reason));
}

std::string quoted(const char* cp932Name) { return '"' + text::toUtf8(cp932Name, std::strlen(cp932Name)) + '"'; }

}  // namespace tovra::platform::log
