#include "platform/log/log.h"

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

State& state() {
    static State log;
    return log;
}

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
    log.openedAt = clock::microseconds();
}

void close() { state().file.reset(); }

void write(std::string_view line) {
    State& log = state();
    if (!log.file) return;
    const long long elapsed = (clock::microseconds() - log.openedAt) / 1000;
    // On the shared stream the lines say whose they are.
    const char* source = log.file.get() == stderr ? "tovra_media " : "";
    std::fprintf(log.file.get(), "%s%8lldms: %.*s\n", source, elapsed, static_cast<int>(line.size()), line.data());
    std::fflush(log.file.get());
}

void writeLoadFailure(std::string_view what, std::string_view reason) {
    write(std::string(what) + " not loaded: " + std::string(reason));
}

std::string quoted(const char* cp932Name) { return '"' + text::toUtf8(cp932Name, std::strlen(cp932Name)) + '"'; }

}  // namespace tovra::platform::log
