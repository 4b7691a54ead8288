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

std::unique_ptr<Sound> Sound::create(const AudioDevice& device, std::shared_ptr<SampleBuffers> samples,
                                     int voiceCount) {
    std::unique_ptr<Sound> sound(new Sound(device.lifetime(), std::move(samples)));
    const std::optional<int> resampler = device.resampler();
    // OpenAL has no gain per channel of a source, and pans a mono source
    // between two sides at constant power, which is not the decibel law of
    // pan. So a voice is a pair of mono sources started together, one at
    // each side of the listener, where the whole of a source reaches its
    // own output channel: the gain of each source is then the gain of that
    // channel alone. The left source plays the file's left channel, the
    // right one its right; both play a mono sound's one buffer.
    alGetError();
    for (int index = 0; index < voiceCount; ++index) {
        Voice voice;
        alGenSources(2, voice.sources.data());
        if (alGetError() != AL_NO_ERROR) return nullptr;
        sound->voices_.push_back(voice);
        for (int channel = 0; channel < 2; ++channel) {
            const ALuint source = voice.sources[channel];
            alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
            alSource3f(source, AL_POSITION, channel == 0 ? -1.0f : 1.0f, 0.0f, 0.0f);
            alSourcei(source, AL_SOURCE_SPATIALIZE_SOFT, AL_TRUE);
            // No distance from the listener attenuates it.
            alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
            if (resampler) alSourcei(source, AL_SOURCE_RESAMPLER_SOFT, *resampler);
        }
    }
    sound->attachBuffers(true);
    if (alGetError() != AL_NO_ERROR) return nullptr;
    return sound;
}

Sound::~Sound() {
    // Its sources and buffers went with the device.
    if (device_.expired()) return;
    for (Voice& voice : voices_) alDeleteSources(2, voice.sources.data());
}

bool Sound::play(bool repeat) {
    Voice& voice = voices_[nextVoice_];
    if (voiceSounding(voice.sources)) return true;
    const ALint start = positionFrames();
    applyLoopPoints();
    alGetError();
    for (const ALuint source : voice.sources) {
        alSourcei(source, AL_LOOPING, repeat ? AL_TRUE : AL_FALSE);
        alSourcei(source, AL_SAMPLE_OFFSET, start);
    }
    alSourcePlayv(2, voice.sources.data());
    if (alGetError() != AL_NO_ERROR) return false;
    voice.started = ++plays_;
    nextVoice_ = (nextVoice_ + 1) % voices_.size();
    // A play that runs to its end leaves the position at the start.
    restingPosition_ = 0;
    return true;
}

bool Sound::sounding() const { return latestSounding() != nullptr; }

void Sound::stop() {
    restingPosition_ = positionFrames();
    for (Voice& voice : voices_) alSourceStopv(2, voice.sources.data());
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
    for (const Voice& voice : voices_) {
        for (const ALuint source : voice.sources) alSourcef(source, AL_PITCH, pitch);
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
    if (Voice* voice = latestSounding()) {
        // Stopped and started again together, so that the two channels of
        // the voice cannot be moved in different mixes.
        alSourceStopv(2, voice->sources.data());
        for (const ALuint source : voice->sources) alSourcei(source, AL_SAMPLE_OFFSET, frame);
        alSourcePlayv(2, voice->sources.data());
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

Sound::Voice* Sound::latestSounding() { return const_cast<Voice*>(static_cast<const Sound*>(this)->latestSounding()); }

const Sound::Voice* Sound::latestSounding() const {
    const Voice* latest = nullptr;
    for (const Voice& voice : voices_) {
        if ((!latest || voice.started > latest->started) && voiceSounding(voice.sources)) latest = &voice;
    }
    return latest;
}

// While a voice sounds, the position of the one started last among those
// sounding; otherwise where the next play starts.
ALint Sound::positionFrames() const {
    if (const Voice* voice = latestSounding()) {
        ALint offset = 0;
        alGetSourcei(voice->sources[0], AL_SAMPLE_OFFSET, &offset);
        return offset;
    }
    return restingPosition_;
}

void Sound::applyGains() {
    const float level = gainOf(volume_);
    // Pan p attenuates the channel away from its side by |p| hundredths of a
    // decibel and leaves the other at full level.
    const std::array<float, 2> channelGains{level * gainOf(-std::max(pan_, 0)), level * gainOf(std::min(pan_, 0))};
    for (const Voice& voice : voices_) {
        for (int channel = 0; channel < 2; ++channel) alSourcef(voice.sources[channel], AL_GAIN, channelGains[channel]);
    }
}

void Sound::applyLoopPoints() {
    // A start without an end loops to the sound's end, an end without a
    // start from its beginning; a start at or after the end is kept, and
    // the whole sound loops until the pair makes sense.
    const ALint end = static_cast<ALint>(std::min<std::int64_t>(loopEnd_.value_or(frames_), frames_));
    const ALint start = static_cast<ALint>(std::min<std::int64_t>(loopStart_.value_or(0), frames_));
    const std::array<ALint, 2> points = start < end ? std::array{start, end} : std::array{0, frames_};
    if (points == samples_->loopPoints()) return;
    // OpenAL takes loop points only on a buffer that no source holds: they
    // wait for a moment when no voice sounds. Samples that other sounds
    // play too are copied first, so that their loops stay as they are.
    if (sounding()) return;
    std::shared_ptr<SampleBuffers> own = samples_.use_count() > 1 ? samples_->copy() : samples_;
    if (!own) return;
    attachBuffers(false);
    samples_ = std::move(own);
    samples_->setLoopPoints(points);
    attachBuffers(true);
}

void Sound::attachBuffers(bool attached) {
    for (const Voice& voice : voices_) {
        for (int channel = 0; channel < 2; ++channel) {
            const ALuint buffer = attached ? samples_->bufferFor(channel) : 0;
            alSourcei(voice.sources[channel], AL_BUFFER, static_cast<ALint>(buffer));
        }
    }
}

}  // namespace tovra::platform::audio
