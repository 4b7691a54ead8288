// What the sounds are mixed into: an OpenAL device with its one context,
// which stays current for the device's life. Either a real output device
// (openal/) or the loopback device that the platform renders itself
// (loopback/).
#pragma once

#include <AL/al.h>
#include <AL/alc.h>

#include <memory>
#include <optional>
#include <string>

namespace tovra::platform::audio {

class AudioDevice {
public:
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;
    virtual ~AudioDevice();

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
    int outputRate() const;
    // The resampler every source is given: the band-limited sinc of the
    // highest order that OpenAL Soft offers through AL_SOFT_source_resampler,
    // chosen once when the context is made. Nothing where it offers none,
    // and sources keep its default (linear).
    std::optional<ALint> resampler() const { return resampler_; }

protected:
    AudioDevice() = default;
    // Takes the device over, gives it a context made with the attributes
    // (zero-terminated pairs; the platform's own are added) and makes that
    // current. False, with the reason in error, when OpenAL refuses.
    bool adopt(ALCdevice* device, const ALCint* attributes, std::string& error);
    // ", resampler NAME" for describe().
    std::string resamplerText() const { return ", resampler " + resamplerName_; }

    ALCdevice* device_ = nullptr;

private:
    void chooseResampler();

    ALCcontext* context_ = nullptr;
    std::optional<ALint> resampler_;
    std::string resamplerName_ = "OpenAL's default";
};

// The system's default output device; null, with the reason in error, when
// there is none.
std::unique_ptr<AudioDevice> openOutputDevice(std::string& error);

enum class LoopbackPace {
    RealClock,   // mixed on demand as far as the clock has moved
    FrameCount,  // 1/60 s each frame, 1 ms each millisecond of a wait
};

// The loopback device at 48,000 frames a second in 16-bit stereo. With a
// capture path, everything it renders is written there as a WAVE file.
std::unique_ptr<AudioDevice> openLoopbackDevice(LoopbackPace pace, const std::string& capturePath, std::string& error);

}  // namespace tovra::platform::audio
