#include "platform/backends.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/audio/audio.h"
#include "platform/log/log.h"
#include "platform/time/random.h"
#include "platform/video/presenter.h"
#include "platform/video/sdl/x11_connection.h"

namespace tovra::platform::backends {

namespace {

bool environmentFlag(const char* name) {
    const char* value = std::getenv(name);
    return value && std::string_view(value) == "1";
}

// TOVRA_MEDIA_SEED: a 32-bit number, signed or not, into seed when it is
// set. False for anything else.
bool readSeedVariable(std::optional<std::uint32_t>& seed) {
    const char* value = std::getenv("TOVRA_MEDIA_SEED");
    if (!value || !*value) return true;
    std::uint32_t number = 0;
    if (!parseSeed(value, number)) {
        std::fprintf(stderr, "tovra_media: TOVRA_MEDIA_SEED=%s is not a 32-bit number\n", value);
        return false;
    }
    seed = number;
    return true;
}

// TOVRA_MEDIA_RENDERER: software, gpu, or unset (or empty) for the choice
// the window makes itself. False for anything else.
bool readRendererVariable(RendererChoice& renderer) {
    const char* value = std::getenv("TOVRA_MEDIA_RENDERER");
    const std::string_view text = value ? value : "";
    if (text.empty()) {
        renderer = RendererChoice::automatic;
    } else if (text == "software") {
        renderer = RendererChoice::software;
    } else if (text == "gpu") {
        renderer = RendererChoice::gpu;
    } else {
        std::fprintf(stderr, "tovra_media: TOVRA_MEDIA_RENDERER=%s is neither software nor gpu\n", value);
        return false;
    }
    return true;
}

std::string pathVariable(const char* name) {
    const char* path = std::getenv(name);
    return path ? path : "";
}

// The window presenter, or headless the null presenter on SDL's dummy
// video driver. There is no fallback: a game asked for a window that does
// not open fails its init.
bool openVideo(bool headless, const WindowSettings& settings, RendererChoice renderer, std::string& error) {
    if (headless) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    } else {
        x11::takeOverErrors();
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        error = std::string("SDL: ") + SDL_GetError();
        return false;
    }
    if (headless) {
        presenter() = makeHeadlessPresenter(settings);
    } else {
        std::string reason;
        presenter() = makeWindowPresenter(settings, renderer, reason);
        if (!presenter()) {
            error = "no window: " + reason;
            return false;
        }
    }
    return true;
}

std::string audioCaptureVariable() {
    const char* path = std::getenv("TOVRA_MEDIA_AUDIO_CAPTURE");
    return path ? path : "";
}

// Headless, the loopback device counted in frames; otherwise the default
// output device or, when none opens, the loopback device on the real clock,
// so that a machine without sound runs a program as one with it would
// (sounds load, and sound for as long as they would). Without either the
// sound exports fail; the platform runs on.
void openAudio(bool headless) {
    const std::string capturePath = audioCaptureVariable();
    std::string error;
    std::unique_ptr<audio::AudioDevice> device;
    if (headless) {
        device = audio::openLoopbackDevice(audio::LoopbackPace::FrameCount, capturePath, error);
    } else if (!(device = audio::openOutputDevice(error))) {
        log::write("sound: " + error + ", falling back to the loopback device");
        device = audio::openLoopbackDevice(audio::LoopbackPace::RealClock, capturePath, error);
    }
    log::write(device ? "sound: " + device->describe() : "no sound system: " + error);
    audio::setDevice(std::move(device));
}

}  // namespace

std::string logDestination() {
    const char* destination = std::getenv("TOVRA_MEDIA_LOG");
    return destination ? destination : "";
}

bool open(const WindowSettings& settings, Choices& choices, std::string& error) {
    const bool headless = environmentFlag("TOVRA_MEDIA_HEADLESS");
    if (!readSeedVariable(choices.seed)) {
        error = "bad TOVRA_MEDIA_SEED";
        return false;
    }
    RendererChoice renderer = RendererChoice::automatic;
    if (!readRendererVariable(renderer)) {
        error = "bad TOVRA_MEDIA_RENDERER";
        return false;
    }
    choices.scriptPath = pathVariable("TOVRA_MEDIA_SCRIPT");
    choices.recordPath = pathVariable("TOVRA_MEDIA_RECORD");

    if (!openVideo(headless, settings, renderer, error)) return false;
    openAudio(headless);
    log::write(std::to_string(settings.width) + "x" + std::to_string(settings.height) + " RGB565, " +
               (settings.windowed ? "windowed, " : "full screen, ") + presenter()->describe());
    return true;
}

void close() {
    audio::setDevice(nullptr);
    const bool displayLost = presenter() && presenter()->displayLost();
    presenter().reset();
    if (displayLost) {
        // Video stays up, as taking it down would speak to the display.
        SDL_QuitSubSystem(SDL_WasInit(0) & ~(SDL_INIT_VIDEO | SDL_INIT_EVENTS));
    } else {
        SDL_Quit();
    }
    x11::forget();
}

}  // namespace tovra::platform::backends
