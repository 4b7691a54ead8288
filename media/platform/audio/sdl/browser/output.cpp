#include "platform/audio/sdl/browser/output.h"

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/audio/loopback/device.h"

namespace tovra::platform::audio {

namespace {

// What the queue holds ahead of the browser: enough for a frame that comes
// late, little enough that a sound starts when it is played.
constexpr int kAheadFrames = kLoopbackRate / 10;
// More than this queued means nothing drains it (a page whose sound has not
// been started by a key or a click yet, or a hidden tab): what waits is
// dropped and the queue starts again, while the mix goes on keeping time.
constexpr int kMostQueuedFrames = kLoopbackRate / 2;
constexpr int kBytesPerFrame = 2 * sizeof(std::int16_t);

class QueuedOutput {
public:
    QueuedOutput() = default;
    QueuedOutput(const QueuedOutput&) = delete;
    QueuedOutput& operator=(const QueuedOutput&) = delete;
    ~QueuedOutput() {
        if (device_) SDL_CloseAudioDevice(device_);
        if (initialised_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool open(std::string& error) {
        initialised_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        if (!initialised_) {
            error = std::string("no audio output in the browser: ") + SDL_GetError();
            return false;
        }
        SDL_AudioSpec wanted{};
        wanted.freq = kLoopbackRate;
        wanted.format = AUDIO_S16SYS;
        wanted.channels = 2;
        wanted.samples = 1024;
        device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
        if (device_ == 0) {
            error = std::string("no audio output in the browser: ") + SDL_GetError();
            return false;
        }
        prime();
        SDL_PauseAudioDevice(device_, 0);
        return true;
    }

    void take(const std::int16_t* samples, int frames) {
        if (SDL_GetQueuedAudioSize(device_) > static_cast<Uint32>(kMostQueuedFrames * kBytesPerFrame)) {
            SDL_ClearQueuedAudio(device_);
            prime();
        }
        SDL_QueueAudio(device_, samples, static_cast<Uint32>(frames * kBytesPerFrame));
    }

private:
    // Silence ahead of the first frames, so that the browser's first calls
    // find the queue filled.
    void prime() {
        const std::vector<std::int16_t> silence(static_cast<std::size_t>(kAheadFrames) * 2, 0);
        SDL_QueueAudio(device_, silence.data(), static_cast<Uint32>(silence.size() * sizeof(std::int16_t)));
    }

    bool initialised_ = false;
    SDL_AudioDeviceID device_ = 0;
};

}  // namespace

std::unique_ptr<AudioDevice> openBrowserOutputDevice(const std::string& capturePath, std::string& error) {
    auto output = std::make_shared<QueuedOutput>();
    if (!output->open(error)) return nullptr;
    FrameSink sink{"the browser's audio output",
                   [output](const std::int16_t* samples, int frames) { output->take(samples, frames); }};
    return openLoopbackDevice(LoopbackPace::RealClock, capturePath, error, std::move(sink));
}

}  // namespace tovra::platform::audio
