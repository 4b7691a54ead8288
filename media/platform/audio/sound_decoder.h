// Decoding of sound files held in memory, through libsndfile.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/common/uninitialised_allocator.h"

namespace tovra::platform::audio {

// 16-bit samples, mono or stereo, interleaved.
struct DecodedSound {
    int rate = 0;
    int channels = 0;
    std::vector<std::int16_t, common::UninitialisedAllocator<std::int16_t>> samples;

    std::int64_t frames() const { return static_cast<std::int64_t>(samples.size()) / channels; }
};

// The most frames a sound may have: each of its output channels becomes a
// 16-bit stereo OpenAL buffer, whose size in bytes is an int.
constexpr std::int64_t kMaxFrames = INT32_MAX / 4;

// Whatever libsndfile reads (WAVE in its PCM, float, ADPCM and companded
// forms, Ogg Vorbis and Opus, FLAC, MP3, AIFF, ...), mono or stereo. Nothing,
// with the reason in failure, for another channel count, a corrupt or
// truncated file (an Ogg file that stops before its end-of-stream page
// among them), a file whose header claims more than it holds (MP3, whose
// length libsndfile only estimates, takes the length decoded), or one
// longer than kMaxFrames. Throws std::bad_alloc when the samples do not fit
// in memory.
std::optional<DecodedSound> decodeSound(std::span<const unsigned char> file, std::string& failure);

}  // namespace tovra::platform::audio
