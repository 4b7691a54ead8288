#include "platform/audio/openal/context.h"

#include <AL/alext.h>

#include <vector>

#include "platform/audio/openal/voice_pool.h"

namespace tovra::platform::audio {

namespace {

// Two sources a voice: OpenAL Soft's default of 256 would let only 128
// voices sound at once. Sources are lent to voices only while they play
// (voice_pool.h), so this bounds what sounds at once, not what is loaded.
constexpr ALCint kSources = 2 * kMaxVoices;

}  // namespace

OpenAlDevice::~OpenAlDevice() {
    alcMakeContextCurrent(nullptr);
    if (context_) alcDestroyContext(context_);
    if (device_) alcCloseDevice(device_);
}

bool OpenAlDevice::adopt(ALCdevice* device, const ALCint* attributes, std::string& error) {
    device_ = device;
    std::vector<ALCint> all;
    for (const ALCint* pair = attributes; pair && *pair; pair += 2) all.insert(all.end(), {pair[0], pair[1]});
    // Every buffer the platform makes is mono, and every source is placed
    // at one side, which HRTF would blur.
    all.insert(all.end(), {ALC_MONO_SOURCES, kSources, ALC_STEREO_SOURCES, 0, ALC_HRTF_SOFT, ALC_FALSE, 0});
    context_ = alcCreateContext(device_, all.data());
    if (!context_ || !alcMakeContextCurrent(context_)) {
        error = "OpenAL refused a context";
        return false;
    }
    chooseResampler();
    return true;
}

// OpenAL Soft's default linear resampler dulls the treble of any sound below
// the output rate (a 15 kHz tone at 44.1 kHz by 3 dB); its sinc resamplers
// keep it. They are listed from the plainest up, so the last sinc is the
// best.
void OpenAlDevice::chooseResampler() {
    if (!alIsExtensionPresent("AL_SOFT_source_resampler")) return;
    const auto nameOf = reinterpret_cast<LPALGETSTRINGISOFT>(alGetProcAddress("alGetStringiSOFT"));
    if (!nameOf) return;
    const ALint count = alGetInteger(AL_NUM_RESAMPLERS_SOFT);
    for (ALint index = 0; index < count; ++index) {
        const ALchar* name = nameOf(AL_RESAMPLER_NAME_SOFT, index);
        if (name && std::string(name).find("Sinc") != std::string::npos) {
            resampler_ = index;
            resamplerName_ = name;
        }
    }
    alGetError();
}

int OpenAlDevice::outputRate() const {
    ALCint rate = 0;
    alcGetIntegerv(device_, ALC_FREQUENCY, 1, &rate);
    return rate;
}

}  // namespace tovra::platform::audio
