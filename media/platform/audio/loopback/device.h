// OpenAL Soft's loopback device: the platform asks for every frame it
// mixes, so that sound runs without an output device, on the real clock or
// at a pace counted in frames, and what it renders can be captured.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/audio/device.h"

namespace tovra::platform::audio {

enum class LoopbackPace {
    RealClock,   // mixed on demand as far as the clock has moved
    FrameCount,  // 1/60 s each frame, 1 ms each millisecond of a wait
};

// Takes the frames the device renders (interleaved stereo) as it renders
// them: an output that plays them.
struct FrameSink {
    std::string name;  // for the log
    std::function<void(const std::int16_t* samples, int frames)> take;
};

// The loopback device at 48,000 frames a second in 16-bit stereo. With a
// capture path, everything it renders is written there as a WAVE file, and
// with a sink handed to it too. Null, with the reason in error, when OpenAL
// has none.
std::unique_ptr<AudioDevice> openLoopbackDevice(LoopbackPace pace, const std::string& capturePath, std::string& error,
                                                FrameSink sink = {});

constexpr int kLoopbackRate = 48000;

}  // namespace tovra::platform::audio
