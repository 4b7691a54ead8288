// The system's default output device, mixed by OpenAL Soft's own thread.
#pragma once

#include <memory>
#include <string>

#include "platform/audio/device.h"

namespace tovra::platform::audio {

// Null, with the reason in error, when there is none.
std::unique_ptr<AudioDevice> openOutputDevice(std::string& error);

}  // namespace tovra::platform::audio
