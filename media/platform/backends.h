// The one place that chooses the devices the platform runs on. At each
// start it reads the TOVRA_MEDIA_* variables once, opens each family's
// device, falls back where a device cannot open and the platform can run
// without it, and logs what it chose. A family's devices come in as one
// open function in backends.cpp (which device, its fallback, its log line),
// called from open(), and their closing in close().
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/platform.h"

namespace tovra::platform::backends {

// What the variables ask of this start beyond the devices.
struct Choices {
    std::optional<std::uint32_t> seed;  // TOVRA_MEDIA_SEED; none: seed from the tick
    std::string scriptPath;             // TOVRA_MEDIA_SCRIPT; empty: no script
    std::string recordPath;             // TOVRA_MEDIA_RECORD; empty: no recording
};

// Where TOVRA_MEDIA_LOG sends the log ("stderr" or a file path) whatever
// dxlib_window_init asked; empty when it is not set. Read first, so that
// everything later at start can be logged.
std::string logDestination();

// Brings SDL up and the devices (the presenter among them) with it. False,
// with the reason in error, when the platform cannot run; what was opened
// stays for close() to take down.
bool open(const WindowSettings& settings, Choices& choices, std::string& error);
// Takes down the devices and SDL; also after an open() that failed.
void close();

}  // namespace tovra::platform::backends
