// What the sounds are mixed into. Both devices are OpenAL Soft's (openal/:
// the system's output; loopback/: the one the platform renders itself), so
// the voices that play on them are OpenAL's too (openal/sound.h).
#pragma once

#include <memory>
#include <optional>
#include <string>

namespace tovra::platform::audio {

class AudioDevice {
public:
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;
    virtual ~AudioDevice() = default;

    // One dxlib_window_update has passed.
    virtual void advanceFrame() = 0;
    // One millisecond of a play that waits for the end of its sound.
    virtual void waitMillisecond() = 0;
    // Mixes up to the present before the state of a sound is read or
    // changed, for a device that is not mixed by a thread of its own.
    virtual void catchUp() = 0;
    // A line for the log.
    virtual std::string describe() const = 0;
    // The frames a second the device mixes.
    virtual int outputRate() const = 0;
    // The resampler the voices are given; nothing for the device's default.
    virtual std::optional<int> resampler() const = 0;

    // Expires with the device. What was made on it (the sounds) asks before
    // speaking to it, so that a sound released after its device, at the end
    // of a process that never called dxlib_window_exit, goes quietly.
    std::weak_ptr<const void> lifetime() const { return alive_; }

protected:
    AudioDevice() = default;

private:
    std::shared_ptr<const void> alive_ = std::make_shared<int>(0);
};

}  // namespace tovra::platform::audio
