// A record of the files opened in one directory, through inotify: how often
// the library read a picture file, or listed the directory, seen from
// outside it.
#pragma once

#include <sys/inotify.h>
#include <unistd.h>

#include <string>

namespace tovra::test {

class FileOpenRecorder {
public:
    explicit FileOpenRecorder(const std::string& directory) : events_(inotify_init1(IN_NONBLOCK)) {
        // Closes too: inotify merges identical events in a row, and a close
        // between two opens keeps them apart.
        if (events_ >= 0) inotify_add_watch(events_, directory.c_str(), IN_OPEN | IN_CLOSE);
    }
    ~FileOpenRecorder() {
        if (events_ >= 0) close(events_);
    }
    FileOpenRecorder(const FileOpenRecorder&) = delete;
    FileOpenRecorder& operator=(const FileOpenRecorder&) = delete;

    bool valid() const { return events_ >= 0; }

    // How often the file of that name was opened since the last look.
    int opensOf(const std::string& name) {
        return opensSinceLastLook([&](const inotify_event& event) { return event.len > 0 && name == event.name; });
    }
    // How often the directory itself was opened (to be listed) since the
    // last look.
    int opensOfTheDirectory() {
        return opensSinceLastLook([](const inotify_event& event) { return event.len == 0; });
    }

private:
    template <class Counted>
    int opensSinceLastLook(Counted counted) {
        int opens = 0;
        alignas(inotify_event) char buffer[4096];
        for (ssize_t got; (got = read(events_, buffer, sizeof buffer)) > 0;) {
            for (char* at = buffer; at < buffer + got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(at);
                if ((event->mask & IN_OPEN) && counted(*event)) ++opens;
                at += sizeof(inotify_event) + event->len;
            }
        }
        return opens;
    }

private:
    int events_;
};

}  // namespace tovra::test
