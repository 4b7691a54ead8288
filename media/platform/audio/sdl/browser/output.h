// The browser's audio output, through SDL's Web Audio backend: the loopback
// device mixes on the program's thread, on the real clock, and hands what
// it renders to SDL's queue, which the page's audio callback drains. A page
// gets no threads here, so OpenAL Soft's own output (mixed by a thread of
// its own) is not built for it.
#pragma once

#include <memory>
#include <string>

#include "platform/audio/device.h"

namespace tovra::platform::audio {

// Null, with the reason in error, when the browser has no audio output.
// With a capture path, what is played is captured there too.
std::unique_ptr<AudioDevice> openBrowserOutputDevice(const std::string& capturePath, std::string& error);

}  // namespace tovra::platform::audio
