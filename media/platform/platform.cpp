#include "platform/platform.h"

#include <SDL.h>

#include <cerrno>  // program_invocation_short_name
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/audio/audio.h"
#include "platform/backends.h"
#include "platform/compositor/back_buffer.h"
#include "platform/files/file_layer.h"
#include "platform/handles/handle_table.h"
#include "platform/images/image_rebuild.h"
#include "platform/input/input_device.h"
#include "platform/input/sdl/events.h"
#include "platform/log/log.h"
#include "platform/net/network.h"
#include "platform/script/recorder.h"
#include "platform/script/script.h"
#include "platform/script/sdl/recording.h"
#include "platform/signals/stop_signals.h"
#include "platform/time/clock.h"
#include "platform/time/random.h"
#include "platform/video/presenter.h"
#include "platform/video/sdl/x11_connection.h"
#include "platform/video/viewport.h"
#include "text/cp932.h"

namespace tovra::platform {

namespace {

struct State {
    WindowSettings settings;
    void (*deviceLostCallback)() = nullptr;

    bool running = false;
    bool closed = false;  // a quit or close arrived; every later update reports it
    bool updating = false;
    long updates = 0;
    long renders = 0;
};

State& state() {
    static State platform;
    return platform;
}

void runDeviceRestore() {
    State& platform = state();
    log::write("display device lost: rebuilding");
    presenter()->resetDevice();
    // A registered callback is the game's own rebuild; running the default
    // one before it would decode every picture twice per loss.
    if (platform.deviceLostCallback) {
        platform.deviceLostCallback();
    } else {
        images::rebuildFromFiles();
    }
}

// From now on every update reports the window closed.
void close(const std::string& why) {
    State& platform = state();
    if (!platform.closed) log::write(why);
    platform.closed = true;
}

// Takes down whatever start() brought up, in reverse order. Handles are
// left to shutdown(): a start that fails has made none, and those made
// before it (the network's) outlive it. After the display was lost the
// program ends here, with the status that says so, once everything else
// is down.
void takeDown() {
    State& platform = state();
    const bool displayLost = presenter() && presenter()->displayLost();
    signals::restoreStopSignals();
    input::stop();
    script::player().clear();
    script::recorder().close();
    backBuffer().destroy();
    backends::close();
    log::write("shut down");
    log::close();
    platform.running = false;
    if (displayLost) std::exit(kDisplayLostExitStatus);
}

int failStart(const std::string& reason) {
    log::write("start failed: " + reason);
    takeDown();
    return -1;
}

}  // namespace

bool running() { return state().running; }

bool setGraphicsMode(int width, int height) {
    if (width <= 0 || height <= 0) return false;
    state().settings.width = width;
    state().settings.height = height;
    return true;
}

void setWindowed(bool windowed) { state().settings.windowed = windowed; }

void setTitle(const char* cp932) {
    State& platform = state();
    platform.settings.title = text::toUtf8(cp932, std::strlen(cp932));
    if (presenter()) presenter()->setTitle(platform.settings.title);
}

void setIconId(int iconId) { state().settings.iconId = iconId; }
void setResizable(bool resizable) { state().settings.resizable = resizable; }

void setVisible(bool visible) {
    State& platform = state();
    platform.settings.visible = visible;
    if (presenter()) presenter()->setVisible(visible);
}

void setLogEnabled(bool enabled) { log::setEnabled(enabled); }
void setDeviceLostCallback(void (*callback)()) { state().deviceLostCallback = callback; }

int start() {
    State& platform = state();
    if (platform.running) return 0;
    WindowSettings& settings = platform.settings;
    if (settings.title.empty()) settings.title = program_invocation_short_name;

    log::open(backends::logDestination());
    if (!backBuffer().create(settings.width, settings.height)) return failStart("no back buffer");
    backends::Choices choices;
    if (std::string error; !backends::open(settings, choices, error)) return failStart(error);
    signals::catchStopSignals();

    if (input::start() != 0) return failStart("no input devices");
    if (!choices.scriptPath.empty()) {
        std::string error;
        if (!script::player().load(choices.scriptPath, error)) {
            std::fprintf(stderr, "tovra_media: script %s\n", error.c_str());
            return failStart("bad script: " + error);
        }
        log::write("script " + choices.scriptPath);
    }

    // The variable's seed wins over a replayed recording's own.
    const std::uint32_t seed =
        choices.seed.value_or(script::player().seed().value_or(static_cast<std::uint32_t>(clock::milliseconds())));
    randomGenerator().seed(seed);
    if (!choices.recordPath.empty()) {
        script::recorder().open(choices.recordPath, seed, settings.width, settings.height);
    }

    platform.closed = false;
    platform.updates = platform.renders = 0;
    platform.running = true;
    return 0;
}

int update() {
    State& platform = state();
    if (!platform.running) {
        // The network may run before the window.
        pumpEvents();
        return -1;
    }
    input::startUpdate();
    script::recorder().setFrame(++platform.updates);
    script::player().runUpdate(platform.updates);
    platform.updating = true;
    pumpEvents();
    platform.updating = false;
    input::endUpdate();
    audio::advanceFrame();
    return platform.closed ? -1 : 0;
}

void pumpEvents() {
    // First, and also before start: the network runs without the window.
    net::pump();
    State& platform = state();
    if (!platform.running) return;
    // What a wait between two updates takes in, a replay gives the next one.
    if (!platform.updating) script::recorder().setFrame(platform.updates + 1);
    bool deviceLost = false;
    SDL_Event event;
    {
        const x11::EventPump pumping;
        while (SDL_PollEvent(&event)) {
            input::handleEvent(event);
            script::recordEvent(event);
            if (event.type == SDL_QUIT ||
                (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE)) {
                close("window closed");
            }
            // One loss may come as both events: rebuild once.
            if (event.type == SDL_RENDER_TARGETS_RESET || event.type == SDL_RENDER_DEVICE_RESET) deviceLost = true;
        }
    }
    if (presenter()->displayLost()) {
        close("display lost");
    } else if (presenter()->windowGone()) {
        close("window destroyed by another program");
    }
    if (const int signal = signals::stopSignal()) close(std::string("stopped by ") + sigabbrev_np(signal));
    if (deviceLost) runDeviceRestore();
}

bool windowClosed() { return state().closed; }

int render() {
    State& platform = state();
    if (!platform.running) return -1;
    script::player().runRender(++platform.renders);
    return presenter()->present(backBuffer()) ? 0 : -1;
}

int shutdown() {
    // Before the check: the network may run without the window, and files
    // are read without it too.
    net::stop();
    files::closeArchives();
    State& platform = state();
    if (!platform.running) return 0;
    handleTable().clear();
    takeDown();
    // The next start begins from the defaults again.
    platform.settings = WindowSettings{};
    return 0;
}

}  // namespace tovra::platform
