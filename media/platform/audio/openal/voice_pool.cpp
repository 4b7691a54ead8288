#include "platform/audio/openal/voice_pool.h"

#include <AL/alext.h>

namespace tovra::platform::audio {

namespace {

bool stillSounding(const ChannelPair& voice) {
    ALint state = AL_STOPPED;
    alGetSourcei(voice[0], AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

}  // namespace

VoicePool::VoicePool(const AudioDevice& device) : device_(device.lifetime()), resampler_(device.resampler()) {}

VoicePool::~VoicePool() {
    // Its sources went with the device.
    if (device_.expired()) return;
    for (ChannelPair& voice : free_) alDeleteSources(2, voice.data());
    for (auto& [left, loan] : lent_) alDeleteSources(2, loan.voice.data());
}

std::optional<ChannelPair> VoicePool::lend(Holder& holder, std::size_t slot, std::string& failure) {
    if (free_.empty() && made_ < kMaxVoices) {
        if (std::optional<ChannelPair> voice = made()) free_.push_back(*voice);
    }
    if (free_.empty() && !takeBackStopped() && !takeBackOldestOneShot()) {
        failure = lent_.empty() ? "OpenAL makes no sources"
                                : "all " + std::to_string(lent_.size()) + " voices sound, and repeat";
        return std::nullopt;
    }
    const ChannelPair voice = free_.back();
    free_.pop_back();
    lent_.emplace(voice[0], Loan{voice, &holder, slot});
    return voice;
}

void VoicePool::starting(const ChannelPair& voice, bool repeating) {
    const auto loan = lent_.find(voice[0]);
    if (loan == lent_.end()) return;
    loan->second.started = ++plays_;
    loan->second.repeating = repeating;
}

void VoicePool::giveBack(const ChannelPair& voice) {
    const auto loan = lent_.find(voice[0]);
    if (loan == lent_.end()) return;
    alSourceStopv(2, voice.data());
    // A free source holds no buffer, so that the samples can change their
    // loop points or go.
    for (const ALuint source : voice) alSourcei(source, AL_BUFFER, 0);
    free_.push_back(voice);
    lent_.erase(loan);
}

// A new pair of sources, one at each side of the listener, where the whole
// of a source reaches its own output channel (sound.h says why).
std::optional<ChannelPair> VoicePool::made() {
    ChannelPair voice{};
    alGetError();
    alGenSources(2, voice.data());
    if (alGetError() != AL_NO_ERROR) return std::nullopt;
    for (int channel = 0; channel < 2; ++channel) {
        const ALuint source = voice[channel];
        alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(source, AL_POSITION, channel == 0 ? -1.0f : 1.0f, 0.0f, 0.0f);
        alSourcei(source, AL_SOURCE_SPATIALIZE_SOFT, AL_TRUE);
        // No distance from the listener attenuates it.
        alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
        if (resampler_) alSourcei(source, AL_SOURCE_RESAMPLER_SOFT, *resampler_);
    }
    alGetError();
    ++made_;
    return voice;
}

// Every lent voice that has stopped sounding: false when none has.
bool VoicePool::takeBackStopped() {
    bool found = false;
    for (auto loan = lent_.begin(); loan != lent_.end();) {
        const auto next = std::next(loan);
        if (!stillSounding(loan->second.voice)) {
            takeBack(loan);
            found = true;
        }
        loan = next;
    }
    return found;
}

// A repeating voice (music, as a rule) outranks a one-shot (an effect):
// a new play cuts the one-shot that has sounded longest, never a loop.
bool VoicePool::takeBackOldestOneShot() {
    auto oldest = lent_.end();
    for (auto loan = lent_.begin(); loan != lent_.end(); ++loan) {
        if (!loan->second.repeating && (oldest == lent_.end() || loan->second.started < oldest->second.started))
            oldest = loan;
    }
    if (oldest == lent_.end()) return false;
    takeBack(oldest);
    return true;
}

void VoicePool::takeBack(std::unordered_map<ALuint, Loan>::iterator loan) {
    const Loan taken = loan->second;
    giveBack(taken.voice);
    taken.holder->voiceTaken(taken.slot);
}

}  // namespace tovra::platform::audio
