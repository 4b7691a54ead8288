// The platform's own log: "Log.txt" in the working directory when
// dxlib_window_init asks for it, or wherever TOVRA_MEDIA_LOG sends it.
#pragma once

#include <string>
#include <string_view>

namespace tovra::platform::log {

// Whether open() creates "Log.txt" when no destination is given.
void setEnabled(bool enabled);
// Starts a new log: at destination ("stderr", or a file path) whatever
// setEnabled said, or with an empty destination as setEnabled said. A log
// that cannot be created is left out: it never stops the platform from
// coming up.
void open(const std::string& destination);
void close();
// One line with the milliseconds since open(); nothing when no log is open.
void write(std::string_view line) noexcept;
// Whether the log goes to the standard error stream (TOVRA_MEDIA_LOG=stderr).
bool writesToStandardError();

// What the program must be told, not only the log (a setting that stops
// init, an output that cannot be written): one line on standard error,
// "tovra_media: " and the message, and the same in the log when it goes
// elsewhere.
void tell(std::string_view message);

// The line of a failure that the calling thread's export reports (a load,
// an open, a connection, a start): written as write() does, and kept as that
// thread's last failure whether a log is open or not. Allocates nothing.
void writeFailure(std::string_view line) noexcept;
// The same for a failure the program must be told of (a start that
// failed): on standard error as tell() writes it, and kept as the calling
// thread's last failure.
void tellFailure(std::string_view line);
// The calling thread's last line given to writeFailure, cut to 511 bytes;
// "" before its first.
const char* lastFailure() noexcept;

// The line for an export that failed on an exception: "<export> failed:
// <why>". Never throws, and allocates nothing, as it runs when memory may
// have run out.
void writeExportFailure(const char* exportName, const char* why) noexcept;

// The line for a load that failed: "<what> not loaded: <reason>".
void writeLoadFailure(std::string_view what, std::string_view reason);
// A code page 932 name (a path, a face) quoted, as UTF-8 for the log.
std::string quoted(const char* cp932Name);

}  // namespace tovra::platform::log
