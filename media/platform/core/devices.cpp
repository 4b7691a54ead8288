#include "platform/core/devices.h"

#include <cstdlib>
#include <span>
#include <string_view>

#include "platform/audio/loopback/device.h"
#include "platform/audio/openal/device.h"
#ifdef __EMSCRIPTEN__
#include "platform/audio/sdl/browser/output.h"
#endif
#include "platform/log/log.h"
#include "platform/log/standard_error.h"
#include "platform/time/random.h"
#include "platform/video/headless/presenter.h"
#include "platform/video/sdl/presenter.h"

namespace tovra::platform::core {

namespace {

// A device of a family: whether it is one to try for this start, and how it
// opens (null, with the reason in error, when it does not).
template <class Device>
struct DeviceRow {
    const char* name;
    bool (*canOpen)(const DriverVariables& variables);
    std::unique_ptr<Device> (*open)(const DriverVariables& variables, const common::WindowSettings& settings,
                                    std::string& error);
};

bool windowed(const DriverVariables& variables) { return !variables.headless; }
bool headless(const DriverVariables& variables) { return variables.headless; }
bool always(const DriverVariables&) { return true; }

// There is no fallback from a window: a game asked for a window that does
// not open fails its init.
constexpr DeviceRow<video::Presenter> kVideoDevices[] = {
    {"sdl", windowed,
     [](const DriverVariables& variables, const common::WindowSettings& settings, std::string& error) {
         return video::sdl::openWindowPresenter(settings, variables.renderer, variables.fullScreenKeys, error);
     }},
    {"headless", headless,
     [](const DriverVariables& variables, const common::WindowSettings& settings, std::string& error) {
         return video::headless::openHeadlessPresenter(settings, variables.fullScreenKeys, variables.headlessShown,
                                                       error);
     }},
};

// Headless, the loopback device counted in frames; otherwise the default
// output device or, when none opens, the loopback device on the real clock,
// so that a machine without sound runs a program as one with it would
// (sounds load, and sound for as long as they would).
// In a web browser the output is the browser's, mixed by the loopback
// device on the program's own thread.
constexpr DeviceRow<audio::AudioDevice> kAudioDevices[] = {
#ifdef __EMSCRIPTEN__
    {"browser", windowed,
     [](const DriverVariables& variables, const common::WindowSettings&, std::string& error) {
         return audio::openBrowserOutputDevice(variables.audioCapturePath, error);
     }},
#else
    {"openal", windowed,
     [](const DriverVariables&, const common::WindowSettings&, std::string& error) {
         return audio::openOutputDevice(error);
     }},
#endif
    {"loopback", always,
     [](const DriverVariables& variables, const common::WindowSettings&, std::string& error) {
         const auto pace = variables.headless ? audio::LoopbackPace::FrameCount : audio::LoopbackPace::RealClock;
         return audio::openLoopbackDevice(pace, variables.audioCapturePath, error);
     }},
};

// The first device of the table that opens, trying those this start may
// use in order; each that fails before another is tried is logged under
// the family's name.
template <class Device>
std::unique_ptr<Device> openFirst(std::span<const DeviceRow<Device>> table, const char* family,
                                  const DriverVariables& variables, const common::WindowSettings& settings,
                                  std::string& error) {
    const DeviceRow<Device>* failed = nullptr;
    for (const DeviceRow<Device>& row : table) {
        if (!row.canOpen(variables)) continue;
        if (failed) log::write(std::string(family) + ": " + error + ", falling back to the " + row.name + " device");
        if (std::unique_ptr<Device> device = row.open(variables, settings, error)) return device;
        failed = &row;
    }
    return nullptr;
}

std::string variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

}  // namespace

DriverVariables readDriverVariables() {
    DriverVariables variables;
    const std::string headless = variable("TOVRA_MEDIA_HEADLESS");
    variables.headless = headless == "1" || headless == "shown";
    variables.headlessShown = headless == "shown";
    variables.scriptPath = variable("TOVRA_MEDIA_SCRIPT");
    variables.recordPath = variable("TOVRA_MEDIA_RECORD");
    variables.audioCapturePath = variable("TOVRA_MEDIA_AUDIO_CAPTURE");
    variables.logDestination = variable("TOVRA_MEDIA_LOG");

    // A 32-bit number, signed or not.
    if (const std::string seed = variable("TOVRA_MEDIA_SEED"); !seed.empty()) {
        std::uint32_t number = 0;
        if (time::parseSeed(seed, number)) {
            variables.seed = number;
        } else {
            variables.fault = "TOVRA_MEDIA_SEED=" + seed + " is not a 32-bit number";
        }
    }
    // Unset (or empty) for the choice the window makes itself.
    const std::string renderer = variable("TOVRA_MEDIA_RENDERER");
    if (renderer == "software") {
        variables.renderer = common::RendererChoice::software;
    } else if (renderer == "gpu") {
        variables.renderer = common::RendererChoice::gpu;
    } else if (!renderer.empty() && variables.fault.empty()) {
        variables.fault = "TOVRA_MEDIA_RENDERER=" + renderer + " is neither software nor gpu";
    }
    // Unset (or empty) for the keys.
    const std::string fullScreenKeys = variable("TOVRA_MEDIA_FULLSCREEN_KEYS");
    if (fullScreenKeys == "0") {
        variables.fullScreenKeys = false;
    } else if (!fullScreenKeys.empty() && fullScreenKeys != "1" && variables.fault.empty()) {
        variables.fault = "TOVRA_MEDIA_FULLSCREEN_KEYS=" + fullScreenKeys + " is neither 0 nor 1";
    }
    const std::string frameSkip = variable("TOVRA_MEDIA_FRAME_SKIP");
    variables.frameSkip = frameSkip != "0";
    if (!frameSkip.empty() && frameSkip != "0" && frameSkip != "1" && variables.fault.empty()) {
        variables.fault = "TOVRA_MEDIA_FRAME_SKIP=" + frameSkip + " is neither 0 nor 1";
    }
    return variables;
}

std::unique_ptr<video::Presenter> openVideo(const DriverVariables& variables, const common::WindowSettings& settings,
                                            std::string& error) {
    return openFirst<video::Presenter>(kVideoDevices, "video", variables, settings, error);
}

std::unique_ptr<audio::AudioDevice> openAudio(const DriverVariables& variables) {
    std::string error;
    std::unique_ptr<audio::AudioDevice> device;
    {
        // On a machine without sound, ALSA's "cannot find card" lines and
        // OpenAL Soft's own would come before the program's first word.
        const log::StandardErrorToLog probing;
        device = openFirst<audio::AudioDevice>(kAudioDevices, "sound", variables, {}, error);
    }
    log::write(device ? "sound: " + device->describe() : "no sound system: " + error);
    return device;
}

}  // namespace tovra::platform::core
