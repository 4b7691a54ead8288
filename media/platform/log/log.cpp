#include "platform/log/log.h"

#include <cstdio>
#include <memory>

#include "platform/time/clock.h"

namespace tovra::platform::log {

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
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

void open() {
    State& log = state();
    log.file.reset();
    if (!log.enabled) return;
    log.file.reset(std::fopen("Log.txt", "w"));
    log.openedAt = clock::microseconds();
}

void close() { state().file.reset(); }

void write(std::string_view line) {
    State& log = state();
    if (!log.file) return;
    const long long elapsed = (clock::microseconds() - log.openedAt) / 1000;
    std::fprintf(log.file.get(), "%8lldms: %.*s\n", elapsed, static_cast<int>(line.size()), line.data());
    std::fflush(log.file.get());
}

}  // namespace tovra::platform::log
