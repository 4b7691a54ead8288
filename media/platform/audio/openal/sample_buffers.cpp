#include "platform/audio/openal/sample_buffers.h"

#include <AL/alext.h>

#include <cstring>
#include <optional>

#include "platform/audio/sound_decoder.h"
#include "platform/log/standard_error.h"

namespace tovra::platform::audio {

namespace {

// OpenAL Soft's buffer mapping, AL_SOFTX_map_buffer in the 1.19 we link
// (its header does not declare it): samples decode straight into the
// buffers' own memory, and a copy reads them back from there, also while
// sources play them.
using BufferStorage = void(AL_APIENTRY*)(ALuint, ALenum, const ALvoid*, ALsizei, ALsizei, unsigned);
using MapBuffer = void*(AL_APIENTRY*)(ALuint, ALsizei, ALsizei, unsigned);
using UnmapBuffer = void(AL_APIENTRY*)(ALuint);
constexpr unsigned kMapRead = 0x1, kMapWrite = 0x2, kMapPersistent = 0x4;

struct Mapping {
    BufferStorage storage = reinterpret_cast<BufferStorage>(alGetProcAddress("alBufferStorageSOFT"));
    MapBuffer map = reinterpret_cast<MapBuffer>(alGetProcAddress("alMapBufferSOFT"));
    UnmapBuffer unmap = reinterpret_cast<UnmapBuffer>(alGetProcAddress("alUnmapBufferSOFT"));
    bool available() const { return storage && map && unmap; }
};

bool tooLong(std::int64_t frames, int channels) { return frames * channels * 2 > kMaxDecodedBytes; }

}  // namespace

// Fills buffers of the size the header claims, block by block as the
// samples decode. A stream with no claim, or longer than it claimed, is
// only counted (to the bound), for a second pass of the size it has.
class SampleBuffers::Filler final : public FrameSink {
public:
    Filler(const AudioDevice& device, std::optional<std::int64_t> knownFrames)
        : device_(device), knownFrames_(knownFrames) {}

    bool begin(int rate, int channels, std::int64_t claimedFrames, std::string& failure) override {
        channels_ = channels;
        const std::int64_t frames = knownFrames_.value_or(claimedFrames);
        if (frames == kUnknownFrames) return true;
        if (tooLong(frames, channels)) {
            failure = kTooLongFailure;
            return false;
        }
        samples_.reset(new SampleBuffers(device_.lifetime(), rate, channels, static_cast<ALint>(frames)));
        if (samples_->allocate(mapped_)) return true;
        samples_.reset();
        failure = "OpenAL has no room for its buffers";
        return false;
    }

    bool take(std::span<const std::int16_t> samples, std::string& failure) override {
        const std::int64_t frames = static_cast<std::int64_t>(samples.size()) / channels_;
        if (tooLong(taken_ + frames, channels_)) {
            failure = kTooLongFailure;
            return false;
        }
        if (samples_ && taken_ + frames > samples_->frames_) samples_.reset();
        if (samples_) {
            for (int channel = 0; channel < channels_; ++channel) {
                std::int16_t* into = mapped_[channel] + taken_;
                for (std::int64_t frame = 0; frame < frames; ++frame)
                    into[frame] = samples[frame * channels_ + channel];
            }
        }
        taken_ += frames;
        return true;
    }

    // Null when the frames did not fit (or had no claim): then decode again
    // knowing their number.
    std::shared_ptr<SampleBuffers> finish() {
        if (samples_) samples_->unmap();
        return std::move(samples_);
    }

private:
    const AudioDevice& device_;
    std::optional<std::int64_t> knownFrames_;
    int channels_ = 1;
    std::int64_t taken_ = 0;
    std::shared_ptr<SampleBuffers> samples_;
    std::array<std::int16_t*, 2> mapped_{};
};

std::shared_ptr<SampleBuffers> SampleBuffers::decode(const AudioDevice& device, std::span<const unsigned char> file,
                                                     std::string& failure) {
    // libsndfile's decoders (mpg123 among them) write their complaints on
    // stderr: a damaged MP3 gives a line for each of its frames, once for
    // each pass.
    const log::StandardErrorToLog decoderMessages;
    Filler claimed(device, std::nullopt);
    const std::optional<std::int64_t> frames = decodeSound(file, claimed, failure);
    if (!frames) return nullptr;
    if (std::shared_ptr<SampleBuffers> samples = claimed.finish()) return samples;
    Filler counted(device, *frames);
    std::shared_ptr<SampleBuffers> samples = decodeSound(file, counted, failure) ? counted.finish() : nullptr;
    // The same bytes decoding to more frames the second time.
    if (!samples && failure.empty()) failure = "damaged";
    return samples;
}

SampleBuffers::~SampleBuffers() {
    // Its buffers went with the device.
    if (device_.expired()) return;
    unmap();
    for (const ALuint buffer : buffers_) {
        if (buffer) alDeleteBuffers(1, &buffer);
    }
}

bool SampleBuffers::allocate(std::array<std::int16_t*, 2>& mapped) {
    const Mapping api;
    if (!api.available()) return false;
    alGetError();
    alGenBuffers(channels_, buffers_.data());
    if (alGetError() != AL_NO_ERROR) {
        buffers_ = {};
        return false;
    }
    const ALsizei bytes = frames_ * 2;
    mapped_ = true;
    for (int channel = 0; channel < channels_; ++channel) {
        // Untouched until written: memory grows with what decodes.
        api.storage(buffers_[channel], AL_FORMAT_MONO16, nullptr, bytes, rate_, kMapRead | kMapWrite | kMapPersistent);
        mapped[channel] = static_cast<std::int16_t*>(api.map(buffers_[channel], 0, bytes, kMapWrite));
        if (alGetError() != AL_NO_ERROR || !mapped[channel]) return false;
    }
    return true;
}

void SampleBuffers::unmap() {
    if (!mapped_) return;
    mapped_ = false;
    const Mapping api;
    for (int channel = 0; channel < channels_; ++channel) api.unmap(buffers_[channel]);
    alGetError();
}

std::shared_ptr<SampleBuffers> SampleBuffers::copy() const {
    std::shared_ptr<SampleBuffers> copied(new SampleBuffers(device_, rate_, channels_, frames_));
    std::array<std::int16_t*, 2> into{};
    if (!copied->allocate(into)) return nullptr;
    const Mapping api;
    const ALsizei bytes = frames_ * 2;
    for (int channel = 0; channel < channels_; ++channel) {
        const void* from = api.map(buffers_[channel], 0, bytes, kMapRead | kMapPersistent);
        if (!from) return nullptr;
        std::memcpy(into[channel], from, static_cast<std::size_t>(bytes));
        api.unmap(buffers_[channel]);
    }
    copied->unmap();
    return copied;
}

void SampleBuffers::setLoopPoints(const std::array<ALint, 2>& points) {
    for (int channel = 0; channel < channels_; ++channel)
        alBufferiv(buffers_[channel], AL_LOOP_POINTS_SOFT, points.data());
    loopPoints_ = points;
}

}  // namespace tovra::platform::audio
