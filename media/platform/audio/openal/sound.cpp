#include "platform/audio/openal/sound.h"

#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>

namespace tovra::platform::audio {

namespace {

// Hundredths of a decibel as an amplitude factor, 10^(hundredths / 2000);
// -10000 and below is silence rather than the -100 dB it would be.
float gainOf(int hundredths) { return hundredths <= -10000 ? 0.0f : std::pow(10.0f, hundredths / 2000.0f); }

// OpenAL Soft's mixer steps through at most 255 frames of a sound for each
// frame it outputs; a higher pitch would play as that one.
constexpr int kMaxFramesPerOutputFrame = 255;

int currentOutputRate() {
    ALCint rate = 0;
    alcGetIntegerv(alcGetContextsDevice(alcGetCurrentContext()), ALC_FREQUENCY, 1, &rate);
    return rate;
}

}  // namespace

std::unique_ptr<Sound> Sound::create(const AudioDevice& device, const DecodedSound& decoded, int voiceCount) {
    std::unique_ptr<Sound> sound(new Sound(device.lifetime(), decoded.rate, static_cast<ALint>(decoded.frames())));
    const std::optional<int> resampler = device.resampler();
    alGetError();
    alGenBuffers(2, sound->buffers_.data());
    if (alGetError() != AL_NO_ERROR) {
        sound->buffers_ = {};
        return nullptr;
    }
    // OpenAL has no gain per channel of a source, and pans a mono source at
    // constant power, which is not the decibel law of pan. So each output
    // channel gets a buffer of its own, stereo with the other side silent:
    // under AL_SOFT_direct_channels its two channels reach the left and
    // right outputs untouched, and the gain of the source that plays it is
    // then the gain of that output channel alone. A voice is the pair of
    // sources, started together. A mono sound feeds both channels.
    const std::int64_t frames = decoded.frames();
    std::vector<std::int16_t, common::UninitialisedAllocator<std::int16_t>> channelSamples(frames * 2);
    for (int channel = 0; channel < 2; ++channel) {
        const int from = std::min(channel, decoded.channels - 1);
        for (std::int64_t frame = 0; frame < frames; ++frame) {
            channelSamples[2 * frame + channel] = decoded.samples[frame * decoded.channels + from];
            channelSamples[2 * frame + 1 - channel] = 0;
        }
        alBufferData(sound->buffers_[channel], AL_FORMAT_STEREO16, channelSamples.data(),
                     static_cast<ALsizei>(frames * 4), decoded.rate);
    }
    sound->appliedLoop_ = {0, sound->frames_};
    for (int index = 0; index < voiceCount; ++index) {
        ChannelPair voice{};
        alGenSources(2, voice.data());
        if (alGetError() != AL_NO_ERROR) return nullptr;
        sound->voices_.push_back(voice);
        for (int channel = 0; channel < 2; ++channel) {
            alSourcei(voice[channel], AL_BUFFER, static_cast<ALint>(sound->buffers_[channel]));
            alSourcei(voice[channel], AL_DIRECT_CHANNELS_SOFT, AL_TRUE);
            // No distance from the listener attenuates it.
            alSourcef(voice[channel], AL_ROLLOFF_FACTOR, 0.0f);
            if (resampler) alSourcei(voice[channel], AL_SOURCE_RESAMPLER_SOFT, *resampler);
        }
    }
    if (alGetError() != AL_NO_ERROR) return nullptr;
    return sound;
}

Sound::~Sound() {
    // Its sources and buffers went with the device.
    if (device_.expired()) return;
    for (ChannelPair& voice : voices_) alDeleteSources(2, voice.data());
    if (buffers_[0]) alDeleteBuffers(2, buffers_.data());
}

bool Sound::play(bool repeat) {
    ChannelPair& voice = voices_[nextVoice_];
    if (voiceSounding(voice)) return true;
    const ALint start = positionFrames();
    applyLoopPoints();
    alGetError();
    for (const ALuint source : voice) {
        alSourcei(source, AL_LOOPING, repeat ? AL_TRUE : AL_FALSE);
        alSourcei(source, AL_SAMPLE_OFFSET, start);
    }
    alSourcePlayv(2, voice.data());
    if (alGetError() != AL_NO_ERROR) return false;
    lastVoice_ = nextVoice_;
    nextVoice_ = (nextVoice_ + 1) % voices_.size();
    // A play that runs to its end leaves the position at the start.
    restingPosition_ = 0;
    return true;
}

bool Sound::sounding() const {
    return std::any_of(voices_.begin(), voices_.end(),
                       [this](const ChannelPair& voice) { return voiceSounding(voice); });
}

void Sound::stop() {
    restingPosition_ = positionFrames();
    for (ChannelPair& voice : voices_) alSourceStopv(2, voice.data());
}

void Sound::setVolume(int hundredths) {
    volume_ = hundredths;
    applyGains();
}

void Sound::setPan(int pan) {
    pan_ = pan;
    applyGains();
}

void Sound::setFrequency(int frequency) {
    const int highest = kMaxFramesPerOutputFrame * currentOutputRate();
    const float pitch = frequency == 0 ? 1.0f : static_cast<float>(std::min(frequency, highest)) / rate_;
    for (const ChannelPair& voice : voices_) {
        for (const ALuint source : voice) alSourcef(source, AL_PITCH, pitch);
    }
}

void Sound::setLoopStart(std::optional<int> milliseconds) {
    loopStart_ = milliseconds ? std::optional(framesOf(*milliseconds)) : std::nullopt;
    applyLoopPoints();
}

void Sound::setLoopEnd(std::optional<int> milliseconds) {
    loopEnd_ = milliseconds ? std::optional(framesOf(*milliseconds)) : std::nullopt;
    applyLoopPoints();
}

void Sound::setPosition(int milliseconds) {
    // The last frame at the most: a play from there ends at once.
    const auto frame = static_cast<ALint>(std::clamp<std::int64_t>(framesOf(milliseconds), 0, frames_ - 1));
    if (lastVoice_ && voiceSounding(voices_[*lastVoice_])) {
        // Stopped and started again together, so that the two channels of
        // the voice cannot be moved in different mixes.
        ChannelPair& voice = voices_[*lastVoice_];
        alSourceStopv(2, voice.data());
        for (const ALuint source : voice) alSourcei(source, AL_SAMPLE_OFFSET, frame);
        alSourcePlayv(2, voice.data());
    } else {
        restingPosition_ = frame;
    }
}

int Sound::position() const { return millisecondsOf(positionFrames()); }
int Sound::totalTime() const { return millisecondsOf(frames_); }

bool Sound::voiceSounding(const ChannelPair& voice) const {
    ALint state = AL_STOPPED;
    alGetSourcei(voice[0], AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

// Milliseconds and frames convert at the sound's own rate.
std::int64_t Sound::framesOf(int milliseconds) const { return std::int64_t{milliseconds} * rate_ / 1000; }
int Sound::millisecondsOf(std::int64_t frames) const { return static_cast<int>(frames * 1000 / rate_); }

// While a voice sounds, the position of the one started last; otherwise
// where the next play starts.
ALint Sound::positionFrames() const {
    if (lastVoice_ && voiceSounding(voices_[*lastVoice_])) {
        ALint offset = 0;
        alGetSourcei(voices_[*lastVoice_][0], AL_SAMPLE_OFFSET, &offset);
        return offset;
    }
    return restingPosition_;
}

void Sound::applyGains() {
    const float level = gainOf(volume_);
    // Pan p attenuates the channel away from its side by |p| hundredths of a
    // decibel and leaves the other at full level.
    const std::array<float, 2> channelGains{level * gainOf(-std::max(pan_, 0)), level * gainOf(std::min(pan_, 0))};
    for (const ChannelPair& voice : voices_) {
        for (int channel = 0; channel < 2; ++channel) alSourcef(voice[channel], AL_GAIN, channelGains[channel]);
    }
}

void Sound::applyLoopPoints() {
    // A start without an end loops to the sound's end, an end without a
    // start from its beginning; a start at or after the end is kept, and
    // the whole sound loops until the pair makes sense.
    const ALint end = static_cast<ALint>(std::min<std::int64_t>(loopEnd_.value_or(frames_), frames_));
    const ALint start = static_cast<ALint>(std::min<std::int64_t>(loopStart_.value_or(0), frames_));
    const std::array<ALint, 2> points = start < end ? std::array{start, end} : std::array{0, frames_};
    if (points == appliedLoop_) return;
    // OpenAL takes loop points only on a buffer that no source holds: they
    // wait for a moment when no voice sounds.
    if (sounding()) return;
    for (const ChannelPair& voice : voices_) {
        for (const ALuint source : voice) alSourcei(source, AL_BUFFER, 0);
    }
    for (const ALuint buffer : buffers_) alBufferiv(buffer, AL_LOOP_POINTS_SOFT, points.data());
    for (const ChannelPair& voice : voices_) {
        for (int channel = 0; channel < 2; ++channel)
            alSourcei(voice[channel], AL_BUFFER, static_cast<ALint>(buffers_[channel]));
    }
    appliedLoop_ = points;
}

}  // namespace tovra::platform::audio
