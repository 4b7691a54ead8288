// An OpenAL device with its one context, which stays current for the
// device's life: the base of both audio devices.
#pragma once

#include <AL/alc.h>

#include <optional>
#include <string>

#include "platform/audio/device.h"

namespace tovra::platform::audio {

class OpenAlDevice : public AudioDevice {
public:
    ~OpenAlDevice() override;
    int outputRate() const override;
    // The band-limited sinc of the highest order that OpenAL Soft offers
    // through AL_SOFT_source_resampler, chosen once when the context is
    // made; nothing where it offers none, and sources keep its default
    // (linear).
    std::optional<int> resampler() const override { return resampler_; }

protected:
    OpenAlDevice() = default;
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
    std::optional<int> resampler_;
    std::string resamplerName_ = "OpenAL's default";
};

}  // namespace tovra::platform::audio
