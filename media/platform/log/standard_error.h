// The standard error stream turned into the log for a while: for libraries
// that write their complaints there unasked, with no way to tell them
// otherwise (OpenAL Soft's log file is never flushed before the process
// ends), where the program's console is to stay its own.
#pragma once

namespace tovra::platform::log {

// While one lives, whatever is written on file descriptor 2 is kept, up to
// a pipe's capacity (64 KiB; what comes after is dropped, and the log says
// so); once it ends, each line goes to the log. Nothing is kept where the
// log is the standard error stream itself, or stderr is closed, or in a web
// browser.
class StandardErrorToLog {
public:
    StandardErrorToLog();
    ~StandardErrorToLog();
    StandardErrorToLog(const StandardErrorToLog&) = delete;
    StandardErrorToLog& operator=(const StandardErrorToLog&) = delete;

private:
    int kept_ = -1;   // the pipe's end that what was written meanwhile is read from
    int saved_ = -1;  // the stream itself, back on 2 at the end
};

}  // namespace tovra::platform::log
