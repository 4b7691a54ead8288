// An OpenAL device with its one context, which stays current for the
// device's life: the base of both audio devices.
#pragma once

#include <AL/alc.h>

#include <string>

#include "platform/audio/device.h"

namespace tovra::platform::audio {

class OpenAlDevice : public AudioDevice {
public:
    ~OpenAlDevice() override;
    int outputRate() const override;

protected:
    OpenAlDevice() = default;
    // Takes the device over, gives it a context made with the attributes
    // (zero-terminated pairs; the platform's own are added) and makes that
    // current. False, with the reason in error, when OpenAL refuses.
    bool adopt(ALCdevice* device, const ALCint* attributes, std::string& error);

    ALCdevice* device_ = nullptr;

private:
    ALCcontext* context_ = nullptr;
};

}  // namespace tovra::platform::audio
