// The one place that chooses the devices the platform runs on. At each
// start the TOVRA_MEDIA_* variables are read once, each family's devices
// are tried in the order of its table, falling back where a device cannot
// open and the platform can run without it, and what was chosen is logged.
// A new device is one row in its family's table.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/audio/device.h"
#include "platform/common/settings.h"
#include "platform/video/presenter.h"

namespace tovra::platform::core {

// What the variables ask of this start.
struct DriverVariables {
    bool headless = false;               // TOVRA_MEDIA_HEADLESS=1 or shown
    bool headlessShown = false;          // TOVRA_MEDIA_HEADLESS=shown: frames presented into memory
    std::optional<std::uint32_t> seed;   // TOVRA_MEDIA_SEED; none: seed from the tick
    common::RendererChoice renderer{};   // TOVRA_MEDIA_RENDERER
    bool fullScreenKeys = true;          // TOVRA_MEDIA_FULLSCREEN_KEYS: 0 leaves them to the program
    std::string scriptPath, recordPath;  // TOVRA_MEDIA_SCRIPT, TOVRA_MEDIA_RECORD; empty: none
    std::string audioCapturePath;        // TOVRA_MEDIA_AUDIO_CAPTURE
    std::string logDestination;          // TOVRA_MEDIA_LOG: "stderr" or a file; empty: as init asked
    bool frameSkip = true;               // TOVRA_MEDIA_FRAME_SKIP: 0 composes every draw as it is made
    // The first variable whose value makes no sense, said for the program;
    // empty when all do.
    std::string fault;
};

DriverVariables readDriverVariables();

// The window's device: null, with the reason in error, when none opens.
std::unique_ptr<video::Presenter> openVideo(const DriverVariables& variables, const common::WindowSettings& settings,
                                            std::string& error);
// The sound device, or null (the platform then runs without sound). What
// the sound libraries write on stderr as it opens goes to the log.
std::unique_ptr<audio::AudioDevice> openAudio(const DriverVariables& variables);

}  // namespace tovra::platform::core
