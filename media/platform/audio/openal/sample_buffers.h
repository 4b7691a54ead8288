// A sound's samples as OpenAL holds them: one 16-bit mono buffer for each
// channel of the file, decoded straight into OpenAL's own memory. Sounds
// loaded from the same bytes share one (sound_system.h); each plays it on
// sources of its own.
#pragma once

#include <AL/al.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "platform/audio/device.h"

namespace tovra::platform::audio {

// The most a sound may take decoded, in bytes (2 a sample of a channel): the
// whole-file bound of 256 MB, about 25 minutes of 44.1 kHz stereo.
constexpr std::int64_t kMaxDecodedBytes = std::int64_t{256} << 20;
// Why a sound beyond it is refused, in the words of the log.
inline constexpr char kTooLongFailure[] = "larger than 256 MB decoded";

class SampleBuffers {
public:
    // The file's samples on the current context of that device; null with
    // the reason in failure when it does not decode, would decode to more
    // than kMaxDecodedBytes (told from its header before anything is
    // allocated, or while it decodes), or OpenAL has no room. What the
    // decoders write on stderr meanwhile goes to the log.
    static std::shared_ptr<SampleBuffers> decode(const AudioDevice& device, std::span<const unsigned char> file,
                                                 std::string& failure);
    ~SampleBuffers();
    SampleBuffers(const SampleBuffers&) = delete;
    SampleBuffers& operator=(const SampleBuffers&) = delete;

    // The same samples in buffers of their own, to take other loop points
    // while sources still play these; null when OpenAL has no room.
    std::shared_ptr<SampleBuffers> copy() const;

    int rate() const { return rate_; }
    ALint frames() const { return frames_; }
    // What output channel 0 (left) or 1 (right) plays: a mono sound's one
    // buffer for both.
    ALuint bufferFor(int outputChannel) const { return buffers_[channels_ == 1 ? 0 : outputChannel]; }
    // The span a looping source repeats, [start, end) in frames: the whole
    // sound until set.
    const std::array<ALint, 2>& loopPoints() const { return loopPoints_; }
    // Whether the loop points are the whole sound, as decoded.
    bool wholeLoop() const { return loopPoints_ == std::array<ALint, 2>{0, frames_}; }
    // Only while no source holds the buffers, as OpenAL wants.
    void setLoopPoints(const std::array<ALint, 2>& points);

private:
    class Filler;

    SampleBuffers(std::weak_ptr<const void> device, int rate, int channels, ALint frames)
        : device_(std::move(device)), rate_(rate), channels_(channels), frames_(frames), loopPoints_{0, frames} {}
    // Buffers of frames_ each, mapped for writing into: false when OpenAL
    // has no room.
    bool allocate(std::array<std::int16_t*, 2>& mapped);
    void unmap();

    std::weak_ptr<const void> device_;  // the device's lifetime
    int rate_;
    int channels_;
    ALint frames_;
    std::array<ALuint, 2> buffers_{};
    std::array<ALint, 2> loopPoints_;
    bool mapped_ = false;
};

}  // namespace tovra::platform::audio
