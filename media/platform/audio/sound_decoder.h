// Decoding of sound files held in memory, through libsndfile.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace tovra::platform::audio {

// Where a sound's samples go as they decode, so that they need not be held
// whole anywhere but in their final place.
class FrameSink {
public:
    virtual ~FrameSink() = default;
    // Before any frame: the sound's rate and channels (1 or 2), and the
    // frames its header claims (kUnknownFrames when it does not say). False,
    // with the reason in failure, refuses the sound.
    virtual bool begin(int rate, int channels, std::int64_t claimedFrames, std::string& failure) = 0;
    // The next frames, 16-bit and interleaved. False, with the reason in
    // failure, stops the decoding and fails the sound.
    virtual bool take(std::span<const std::int16_t> samples, std::string& failure) = 0;
};

constexpr std::int64_t kUnknownFrames = -1;

// Whatever libsndfile reads (WAVE in its PCM, float, ADPCM and companded
// forms, Ogg Vorbis and Opus, FLAC, MP3, AIFF, ...), mono or stereo, into the
// sink: the number of frames decoded. Nothing, with the reason in failure,
// for another channel count, a corrupt or truncated file (an Ogg file that
// stops before its end-of-stream page among them), a file whose header
// claims more than it holds (container_header.h; MP3, whose length
// libsndfile only estimates, takes the length decoded), or one that the
// sink refuses. GSM 6.10 and ADPCM sounds end where their fact chunk says.
std::optional<std::int64_t> decodeSound(std::span<const unsigned char> file, FrameSink& sink, std::string& failure);

}  // namespace tovra::platform::audio
