#include "platform/audio/loopback/device.h"

#include <AL/alc.h>
#include <AL/alext.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <utility>

#include "platform/audio/openal/context.h"
#include "platform/log/log.h"
#include "platform/time/clock.h"

// Present in the OpenAL Soft we link, newer than the header beside it.
#ifndef ALC_OUTPUT_LIMITER_SOFT
#define ALC_OUTPUT_LIMITER_SOFT 0x199A
#endif

namespace tovra::platform::audio {

namespace {

constexpr int kRate = kLoopbackRate;
constexpr int kChannels = 2;
constexpr int kFramesPerUpdate = kRate / 60;
constexpr int kFramesPerMillisecond = kRate / 1000;

struct SndfileCloser {
    void operator()(SNDFILE* file) const { sf_close(file); }
};

// OpenAL Soft starts every backend it knows at its first call, loopback or
// not, and PulseAudio's client sets up a 64 MiB shared memory file for it:
// under a small RLIMIT_FSIZE that alone ends the process. The loopback
// device plays through none of them, so PulseAudio's is left out unless
// the user chose the backends. Once OpenAL has started (a window's output
// device tried first), this changes nothing.
class WithoutPulseAudio {
public:
    WithoutPulseAudio() : chosen_(std::getenv("ALSOFT_DRIVERS") != nullptr) {
        if (!chosen_) setenv("ALSOFT_DRIVERS", "-pulse,", 1);
    }
    ~WithoutPulseAudio() {
        if (!chosen_) unsetenv("ALSOFT_DRIVERS");
    }
    WithoutPulseAudio(const WithoutPulseAudio&) = delete;
    WithoutPulseAudio& operator=(const WithoutPulseAudio&) = delete;

private:
    bool chosen_;
};

// A mixed sample, -1 to 1, as 16 bits, rounded to the nearest: what OpenAL
// Soft's own 16-bit output does, without the dither it adds to it.
std::int16_t sixteenBits(float sample) {
    return static_cast<std::int16_t>(std::lrint(std::clamp(sample * 32768.0f, -32768.0f, 32767.0f)));
}

class LoopbackDevice final : public OpenAlDevice {
public:
    LoopbackDevice(LoopbackPace pace, FrameSink sink) : pace_(pace), sink_(std::move(sink)) {}
    // The capture's header is completed as its file closes.
    ~LoopbackDevice() override {
        if (capture_ && sf_close(capture_.release()) != 0) abandonCapture();
    }

    bool open(const std::string& capturePath, std::string& error) {
        const auto openLoopback =
            reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
        render_ = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
        ALCdevice* device = nullptr;
        if (openLoopback && render_) {
            const WithoutPulseAudio backends;
            device = openLoopback(nullptr);
        }
        if (!device) {
            error = "OpenAL has no loopback device";
            return false;
        }
        // The limiter delays what it renders by its look-ahead and bends
        // loud mixes: off, a rendered frame is the sum of the sounds then.
        // Mixed as floats, which OpenAL Soft does not dither, and made 16
        // bits here: silence renders as zeros, and the same sounds as the
        // same samples each time.
        const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT,
                                     ALC_FLOAT_SOFT,           ALC_FREQUENCY,   kRate,
                                     ALC_OUTPUT_LIMITER_SOFT,  ALC_FALSE,       0};
        if (!adopt(device, attributes, error)) return false;
        if (!capturePath.empty()) {
            SF_INFO format{};
            format.samplerate = kRate;
            format.channels = kChannels;
            format.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
            capture_.reset(sf_open(capturePath.c_str(), SFM_WRITE, &format));
            // As a frame capture that cannot be written, this one does not
            // stop the program.
            if (capture_) {
                capturePath_ = capturePath;
                struct stat info;
                captureIsFile_ = ::stat(capturePath.c_str(), &info) == 0 && S_ISREG(info.st_mode);
            } else {
                log::tell("audio capture " + capturePath + " could not be written");
            }
        }
        renderedUntil_ = time::counter();
        return true;
    }

    void advanceFrame() override {
        if (pace_ == LoopbackPace::FrameCount) {
            renderFrames(kFramesPerUpdate);
        } else {
            catchUp();
        }
    }

    void waitMillisecond() override {
        if (pace_ == LoopbackPace::FrameCount) {
            renderFrames(kFramesPerMillisecond);
        } else {
            time::sleepMillisecond();
            catchUp();
        }
    }

    void catchUp() override {
        if (pace_ != LoopbackPace::RealClock) return;
        // Whole frames since the last render; the remainder of a frame is
        // carried in the counter so that no time is lost between calls.
        const std::uint64_t perSecond = time::frequency();
        const std::uint64_t elapsed = time::counter() - renderedUntil_;
        const std::uint64_t frames = elapsed / perSecond * kRate + elapsed % perSecond * kRate / perSecond;
        renderFrames(frames);
        renderedUntil_ += frames / kRate * perSecond + frames % kRate * perSecond / kRate;
    }

    std::string describe() const override {
        std::string line = std::string("loopback device, 48000 Hz 16-bit stereo without dither, ") +
                           (pace_ == LoopbackPace::FrameCount ? "800 frames an update" : "on the real clock") +
                           resamplerText();
        if (!sink_.name.empty()) line += ", played by " + sink_.name;
        return capturePath_.empty() ? line : line + ", captured to " + capturePath_;
    }

private:
    void renderFrames(std::uint64_t frames) {
        while (frames > 0) {
            const auto chunk = static_cast<ALCsizei>(std::min<std::uint64_t>(frames, kChunkFrames));
            render_(device_, mixed_.data(), chunk);
            frames -= static_cast<std::uint64_t>(chunk);
            if (!capture_ && !sink_.take) continue;
            std::transform(mixed_.begin(), mixed_.begin() + chunk * kChannels, samples_.begin(), sixteenBits);
            if (capture_ && sf_writef_short(capture_.get(), samples_.data(), chunk) != chunk) abandonCapture();
            if (sink_.take) sink_.take(samples_.data(), chunk);
        }
    }

    // A capture cut short (a full disk) would look complete: it stops, and
    // what was written of it is removed.
    void abandonCapture() {
        const std::string why = capture_ ? sf_strerror(capture_.get()) : "its header cannot be completed";
        capture_.reset();
        if (captureIsFile_) ::unlink(capturePath_.c_str());
        log::tell("audio capture " + capturePath_ + " could not be written (" + why + "): stopped and removed");
        capturePath_.clear();
    }

    static constexpr int kChunkFrames = 4800;

    LoopbackPace pace_;
    FrameSink sink_;
    LPALCRENDERSAMPLESSOFT render_ = nullptr;
    std::uint64_t renderedUntil_ = 0;  // clock counter up to which frames are rendered
    std::array<float, kChunkFrames * kChannels> mixed_{};
    std::array<std::int16_t, kChunkFrames * kChannels> samples_{};
    std::unique_ptr<SNDFILE, SndfileCloser> capture_;
    std::string capturePath_;
    bool captureIsFile_ = false;  // only a regular file is removed
};

}  // namespace

std::unique_ptr<AudioDevice> openLoopbackDevice(LoopbackPace pace, const std::string& capturePath, std::string& error,
                                                FrameSink sink) {
    auto device = std::make_unique<LoopbackDevice>(pace, std::move(sink));
    if (!device->open(capturePath, error)) return nullptr;
    return device;
}

}  // namespace tovra::platform::audio
