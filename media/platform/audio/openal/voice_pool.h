// The voices that sound at once: pairs of OpenAL sources, lent to a sound
// for a play and given back when it stops, so that loaded sounds hold none
// and only what sounds is bounded by OpenAL's sources.
// - Owned by the sound system, made on its device; sounds reach it through
//   a weak pointer and find it gone once the device has closed.
// - Game thread only, as every OpenAL call of the platform.
// - A lent voice is its holder's until the holder gives it back or the pool
//   takes it back (it stopped, or was the oldest one-shot when every voice
//   was lent), and then the holder is told before it is lent again.
#pragma once

#include <AL/al.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/device.h"

namespace tovra::platform::audio {

// One source a channel: left, right.
using ChannelPair = std::array<ALuint, 2>;

// The most voices that sound at once; the context is made with two mono
// sources for each.
constexpr int kMaxVoices = 512;

class VoicePool {
public:
    // What holds lent voices, told when the pool takes one back.
    class Holder {
    public:
        virtual void voiceTaken(std::size_t slot) = 0;

    protected:
        ~Holder() = default;
    };

    // On the current context of that device; its sources are given the
    // device's resampler where it has one.
    explicit VoicePool(const AudioDevice& device);
    ~VoicePool();
    VoicePool(const VoicePool&) = delete;
    VoicePool& operator=(const VoicePool&) = delete;

    // A voice for that slot of the holder, stopped and with no buffer: a
    // free one, else a new one while there are fewer than kMaxVoices, else
    // one that has stopped sounding, else the one-shot voice started
    // longest ago (its holder told). Nothing, with the reason in failure,
    // when every voice repeats or OpenAL makes no more sources.
    std::optional<ChannelPair> lend(Holder& holder, std::size_t slot, std::string& failure);
    // A lent voice is starting a play, repeating or not: the order in
    // which voices are taken back.
    void starting(const ChannelPair& voice, bool repeating);
    // Stops a lent voice and takes it back.
    void giveBack(const ChannelPair& voice);

    // Voices lent now, for the tests and the benchmark's figures.
    std::size_t lentCount() const { return lent_.size(); }

private:
    struct Loan {
        ChannelPair voice;
        Holder* holder;
        std::size_t slot;
        std::uint64_t started = 0;  // the play that started it last, counted from 1
        bool repeating = false;
    };

    std::optional<ChannelPair> made();
    bool takeBackStopped();
    bool takeBackOldestOneShot();
    void takeBack(std::unordered_map<ALuint, Loan>::iterator loan);

    std::weak_ptr<const void> device_;  // the device's lifetime
    std::optional<int> resampler_;
    std::vector<ChannelPair> free_;
    std::unordered_map<ALuint, Loan> lent_;  // by the voice's left source
    std::size_t made_ = 0;
    std::uint64_t plays_ = 0;
};

}  // namespace tovra::platform::audio
