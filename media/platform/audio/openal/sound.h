// A loaded sound: its samples in OpenAL buffers (shared with the other
// sounds of the same bytes), and the voices (OpenAL sources) of its own that
// play them. Both audio devices are OpenAL's.
#pragma once

#include <AL/al.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/audio/device.h"
#include "platform/audio/openal/sample_buffers.h"
#include "platform/handles/handle_table.h"

namespace tovra::platform::audio {

class Sound final : public handles::HandleObject {
public:
    // On the current context of that device, its sources given the device's
    // resampler where it has one; null when OpenAL has no room for its
    // buffers or sources.
    static std::unique_ptr<Sound> create(const AudioDevice& device, std::shared_ptr<SampleBuffers> samples,
                                         int voiceCount);
    ~Sound() override;

    // Starts the next voice at position(), repeating or not, unless that
    // voice is still sounding. False when OpenAL refuses.
    bool play(bool repeat);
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
    // One per output channel: left, right.
    using ChannelPair = std::array<ALuint, 2>;
    struct Voice {
        ChannelPair sources{};
        std::uint64_t started = 0;  // the play that started it last, counted from 1
    };

    Sound(std::weak_ptr<const void> device, std::shared_ptr<SampleBuffers> samples)
        : device_(std::move(device)),
          samples_(std::move(samples)),
          rate_(samples_->rate()),
          frames_(samples_->frames()) {}
    bool voiceSounding(const ChannelPair& voice) const;
    // The voice started last among those sounding, or null.
    Voice* latestSounding();
    const Voice* latestSounding() const;
    void attachBuffers(bool attached);
    std::int64_t framesOf(int milliseconds) const;
    int millisecondsOf(std::int64_t frames) const;
    ALint positionFrames() const;
    void applyGains();
    void applyLoopPoints();

    std::weak_ptr<const void> device_;  // the device's lifetime
    std::shared_ptr<SampleBuffers> samples_;
    int rate_;
    ALint frames_;
    std::vector<Voice> voices_;
    std::size_t nextVoice_ = 0;
    std::uint64_t plays_ = 0;
    // Where the next play starts while no voice sounds.
    ALint restingPosition_ = 0;
    int volume_ = 0, pan_ = 0;
    std::optional<std::int64_t> loopStart_, loopEnd_;  // in frames, as set
};

}  // namespace tovra::platform::audio
