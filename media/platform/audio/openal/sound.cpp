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

// OpenAL has no gain per channel of a source, and pans a mono source
// between two sides at constant power, which is not the decibel law of pan.
// So a voice is a pair of mono sources started together, one at each side
// of the listener (voice_pool.cpp), where the whole of a source reaches its
// own output channel: the gain of each source is then the gain of that
// channel alone. The left source plays the file's left channel, the right
// one its right; both play a mono sound's one buffer.
Sound::Sound(const AudioDevice& device, std::weak_ptr<VoicePool> pool, std::shared_ptr<SampleBuffers> samples,
             int voiceCount)
    : device_(device.lifetime()),
      pool_(std::move(pool)),
      samples_(std::move(samples)),
      rate_(samples_->rate()),
      frames_(samples_->frames()),
      voices_(static_cast<std::size_t>(voiceCount)) {}

Sound::~Sound() {
    // Its sources and buffers went with the device.
    if (device_.expired()) return;
    if (const std::shared_ptr<VoicePool> pool = pool_.lock()) {
        for (const Voice& voice : voices_) {
            if (voice.sources) pool->giveBack(*voice.sources);
        }
    }
}

bool Sound::play(bool repeat, std::string& failure) {
    Voice& voice = voices_[nextVoice_];
    if (voiceSounding(voice)) return true;
    const std::shared_ptr<VoicePool> pool = pool_.lock();
    if (!pool) {
        failure = "the sound device has closed";
        return false;
    }
    const ALint start = positionFrames();
    applyLoopPoints();
    if (!voice.sources) voice.sources = pool->lend(*this, nextVoice_, failure);
    if (!voice.sources) return false;
    const ChannelPair& sources = *voice.sources;
    alGetError();
    for (int channel = 0; channel < 2; ++channel) {
        const ALuint source = sources[channel];
        alSourcei(source, AL_BUFFER, static_cast<ALint>(samples_->bufferFor(channel)));
        alSourcei(source, AL_LOOPING, repeat ? AL_TRUE : AL_FALSE);
        alSourcef(source, AL_PITCH, pitch_);
        alSourcei(source, AL_SAMPLE_OFFSET, start);
    }
    applyGains(sources);
    alSourcePlayv(2, sources.data());
    if (alGetError() != AL_NO_ERROR) {
        pool->giveBack(sources);
        voice.sources.reset();
        failure = "OpenAL refused to play it";
        return false;
    }
    pool->starting(sources, repeat);
    voice.started = ++plays_;
    nextVoice_ = (nextVoice_ + 1) % voices_.size();
    // A play that runs to its end leaves the position at the start.
    restingPosition_ = 0;
    return true;
}

bool Sound::sounding() const { return latestSounding() != nullptr; }

void Sound::stop() {
    restingPosition_ = positionFrames();
    const std::shared_ptr<VoicePool> pool = pool_.lock();
    for (Voice& voice : voices_) {
        if (pool && voice.sources) pool->giveBack(*voice.sources);
        voice.sources.reset();
    }
}

void Sound::setVolume(int hundredths) {
    volume_ = hundredths;
    for (const Voice& voice : voices_) {
        if (voice.sources) applyGains(*voice.sources);
    }
}

void Sound::setPan(int pan) {
    pan_ = pan;
    for (const Voice& voice : voices_) {
        if (voice.sources) applyGains(*voice.sources);
    }
}

void Sound::setFrequency(int frequency) {
    const int highest = kMaxFramesPerOutputFrame * currentOutputRate();
    pitch_ = frequency == 0 ? 1.0f : static_cast<float>(std::min(frequency, highest)) / rate_;
    for (const Voice& voice : voices_) {
        if (!voice.sources) continue;
        for (const ALuint source : *voice.sources) alSourcef(source, AL_PITCH, pitch_);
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
        alSourceStopv(2, voice->sources->data());
        for (const ALuint source : *voice->sources) alSourcei(source, AL_SAMPLE_OFFSET, frame);
        alSourcePlayv(2, voice->sources->data());
    } else {
        restingPosition_ = frame;
    }
}

int Sound::position() const { return millisecondsOf(positionFrames()); }
int Sound::totalTime() const { return millisecondsOf(frames_); }

// Taken back by the pool for another play, or because it ended: the play
// it was is over, as if it had run to its end.
void Sound::voiceTaken(std::size_t slot) { voices_[slot].sources.reset(); }

bool Sound::voiceSounding(const Voice& voice) const {
    if (!voice.sources) return false;
    ALint state = AL_STOPPED;
    alGetSourcei((*voice.sources)[0], AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

void Sound::giveBackStopped() {
    const std::shared_ptr<VoicePool> pool = pool_.lock();
    for (Voice& voice : voices_) {
        if (!voice.sources || voiceSounding(voice)) continue;
        if (pool) pool->giveBack(*voice.sources);
        voice.sources.reset();
    }
}

// Milliseconds and frames convert at the sound's own rate.
std::int64_t Sound::framesOf(int milliseconds) const { return std::int64_t{milliseconds} * rate_ / 1000; }
int Sound::millisecondsOf(std::int64_t frames) const { return static_cast<int>(frames * 1000 / rate_); }

Sound::Voice* Sound::latestSounding() { return const_cast<Voice*>(static_cast<const Sound*>(this)->latestSounding()); }

const Sound::Voice* Sound::latestSounding() const {
    const Voice* latest = nullptr;
    for (const Voice& voice : voices_) {
        if ((!latest || voice.started > latest->started) && voiceSounding(voice)) latest = &voice;
    }
    return latest;
}

// While a voice sounds, the position of the one started last among those
// sounding; otherwise where the next play starts.
ALint Sound::positionFrames() const {
    if (const Voice* voice = latestSounding()) {
        ALint offset = 0;
        alGetSourcei((*voice->sources)[0], AL_SAMPLE_OFFSET, &offset);
        return offset;
    }
    return restingPosition_;
}

void Sound::applyGains(const ChannelPair& sources) const {
    const float level = gainOf(volume_);
    // Pan p attenuates the channel away from its side by |p| hundredths of a
    // decibel and leaves the other at full level.
    const std::array<float, 2> channelGains{level * gainOf(-std::max(pan_, 0)), level * gainOf(std::min(pan_, 0))};
    for (int channel = 0; channel < 2; ++channel) alSourcef(sources[channel], AL_GAIN, channelGains[channel]);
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
    // wait for a moment when no voice of this sound sounds. Samples that
    // other sounds hold too are copied first, so that their loops stay as
    // they are; samples of this sound alone change in place, and are no
    // longer handed to a later load of the same bytes (sound_system.cpp).
    if (sounding()) return;
    giveBackStopped();
    std::shared_ptr<SampleBuffers> own = samples_.use_count() > 1 ? samples_->copy() : samples_;
    if (!own) return;
    samples_ = std::move(own);
    samples_->setLoopPoints(points);
}

}  // namespace tovra::platform::audio
