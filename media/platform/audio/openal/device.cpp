/*
 * Wraps the default OpenAL output in the context handling of OpenAlDevice; playback advances by
 * itself, so the pacing calls do nothing, except that waiting sleeps.
 */
#include "platform/audio/openal/device.h"

#include <AL/alc.h>

#include "platform/audio/openal/context.h"
#include "platform/time/clock.h"

namespace tovra::platform::audio {

namespace {

class OutputDevice final : public OpenAlDevice {
public:
    bool open(std::string& error) {
        ALCdevice* device = alcOpenDevice(nullptr);
        if (!device) {
            error = "no output device opens";
            return false;
        }
        // adopt stores the device before anything can fail, so the base destructor closes it even
        // when the context is refused. Null attributes add none to the platform's own.
        return adopt(device, nullptr, error);
    }

    void advanceFrame() override {}
    void waitMillisecond() override { time::sleepMillisecond(); }
    void catchUp() override {}
    std::string describe() const override {
        return std::string("output device ") + alcGetString(device_, ALC_DEVICE_SPECIFIER) + ", " +
               std::to_string(outputRate()) + " Hz" + resamplerText();
    }
};

}  // namespace

std::unique_ptr<AudioDevice> openOutputDevice(std::string& error) {
    auto device = std::make_unique<OutputDevice>();
    if (!device->open(error)) return nullptr;
    return device;
}

}  // namespace tovra::platform::audio
