// The platform's own log, "Log.txt" in the working directory, kept only
// when dxlib_window_init asks for it.
#pragma once

#include <string_view>

namespace tovra::platform::log {

// Whether open() creates the file.
void setEnabled(bool enabled);
// Starts a new log when enabled. A log that cannot be created is left out:
// it never stops the platform from coming up.
void open();
void close();
// One line with the milliseconds since open(); nothing when no log is open.
void write(std::string_view line);

}  // namespace tovra::platform::log
