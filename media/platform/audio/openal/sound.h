// A loaded sound: its samples in OpenAL buffers (shared with the other
// sounds of the same bytes), and its voices, each a slot that holds a pair
// of OpenAL sources only while it plays (voice_pool.h). Both audio devices
// are OpenAL's.
#pragma once

#include <AL/al.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/device.h"
#include "platform/audio/openal/sample_buffers.h"
#include "platform/audio/openal/voice_pool.h"
#include "platform/handles/handle_table.h"

namespace tovra::platform::audio {

class Sound final : public handles::HandleObject, private VoicePool::Holder {
public:
    // Its voices are lent by that pool when they play; nothing is taken
    // from OpenAL until then.
    Sound(const AudioDevice& device, std::weak_ptr<VoicePool> pool, std::shared_ptr<SampleBuffers> samples,
          int voiceCount);
    ~Sound() override;

    // Starts the next voice at position(), repeating or not, unless that
    // voice is still sounding. False, with the reason in failure, when no
    // voice is to be had (voice_pool.h) or OpenAL refuses.
    bool play(bool repeat, std::string& failure);
    bool sounding() const;
    // Stops every voice; position() stays where the last one stood.
    void stop();

    // Levels in hundredths of a decibel: 0 is full, -10000 silence.
    void setVolume(int hundredths);
    // -10000 (right channel silent) to 10000 (left channel silent).
    void setPan(int pan);
    // Frames a second to play at; 0 for the sound's own rate.
    void setFrequency(int frequency);
    // In milliseconds; nothing removes the setting.
    void setLoopStart(std::optional<int> milliseconds);
    void setLoopEnd(std::optional<int> milliseconds);

    void setPosition(int milliseconds);
    int position() const;
    int totalTime() const;

private:
    struct Voice {
        std::optional<ChannelPair> sources;  // while lent
        std::uint64_t started = 0;           // the play that started it last, counted from 1
    };

    void voiceTaken(std::size_t slot) override;
    bool voiceSounding(const Voice& voice) const;
    // The voice started last among those sounding, or null.
    Voice* latestSounding();
    const Voice* latestSounding() const;
    // Gives back the voices that no longer sound.
    void giveBackStopped();
    std::int64_t framesOf(int milliseconds) const;
    int millisecondsOf(std::int64_t frames) const;
    ALint positionFrames() const;
    void applyGains(const ChannelPair& sources) const;
    void applyLoopPoints();

    std::weak_ptr<const void> device_;  // the device's lifetime
    std::weak_ptr<VoicePool> pool_;
    std::shared_ptr<SampleBuffers> samples_;
    int rate_;
    ALint frames_;
    std::vector<Voice> voices_;
    std::size_t nextVoice_ = 0;
    std::uint64_t plays_ = 0;
    // Where the next play starts while no voice sounds.
    ALint restingPosition_ = 0;
    int volume_ = 0, pan_ = 0;
    float pitch_ = 1.0f;
    std::optional<std::int64_t> loopStart_, loopEnd_;  // in frames, as set
};

}  // namespace tovra::platform::audio
