#include "platform/core/platform.h"

#include <cerrno>  // program_invocation_short_name
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/core/devices.h"
#include "platform/log/log.h"
#include "platform/script/sdl/recording.h"
#include "platform/signals/stop_signals.h"
#include "platform/time/clock.h"
#include "text/cp932.h"

namespace tovra::platform::core {

namespace {

void runDeviceRestore(Session& running) {
    log::write("display device lost: rebuilding");
    running.window->resetDevice();
    running.drawing.forgetLastFrame();
    // A registered callback is the game's own rebuild; running the default
    // one before it would decode every picture twice per loss.
    if (void (*callback)() = library().deviceLostCallback) {
        callback();
    } else {
        running.services.pictures.rebuildFromFiles();
    }
}

// From now on every update reports the window closed.
void close(Session& running, const std::string& why) {
    if (!running.closed) log::write(why);
    running.closed = true;
}

// Takes the session down, whole or as far as start() had built it. Handles
// are left to shutdown(): a start that fails has made none, and those made
// before it (the network's) outlive it. After the display was lost the
// program ends here, with the status that says so, once everything else is
// down.
void takeDown() {
    Library& owner = library();
    const Session* running = owner.session();
    const bool displayLost = running && running->window && running->window->displayLost();
    owner.endSession();
    log::write("shut down");
    log::close();
    if (displayLost) std::exit(common::kDisplayLostExitStatus);
}

// The reason reaches the user whether or not a log was asked for: a
// program that did not start is otherwise left guessing.
int failStart(const std::string& reason) {
    log::tellFailure("start failed: " + reason);
    takeDown();
    return -1;
}

}  // namespace

bool setGraphicsMode(int width, int height) {
    if (width <= 0 || height <= 0) {
        log::tellFailure("start failed: a screen of " + std::to_string(width) + "x" + std::to_string(height) +
                         " pixels, which is not positive");
        return false;
    }
    library().settings.width = width;
    library().settings.height = height;
    return true;
}

void setWindowed(bool windowed) { library().settings.windowed = windowed; }

void setTitle(const char* cp932) {
    common::WindowSettings& settings = library().settings;
    settings.title = text::toUtf8(cp932, std::strlen(cp932));
    if (Session* running = session()) running->window->setTitle(settings.title);
}

void setIconId(int iconId) { library().settings.iconId = iconId; }
void setResizable(bool resizable) { library().settings.resizable = resizable; }

void setVisible(bool visible) {
    library().settings.visible = visible;
    if (Session* running = session()) running->window->setVisible(visible);
}

void setLogEnabled(bool enabled) { log::setEnabled(enabled); }

int start() {
    Library& owner = library();
    if (owner.session()) return 0;
    common::WindowSettings& settings = owner.settings;
    if (settings.title.empty()) settings.title = program_invocation_short_name;
    Services& started = owner.services();

    const DriverVariables variables = readDriverVariables();
    log::open(variables.logDestination);
    if (!variables.fault.empty()) return failStart(variables.fault);
    // From here to the end of the session, however it ends: the devices
    // write from their first start.
    signals::catchStopSignals();
    std::string error;
    std::unique_ptr<video::Presenter> window = openVideo(variables, settings, error);
    if (!window) return failStart(error);
    log::write(std::to_string(settings.width) + "x" + std::to_string(settings.height) + " RGB565, " +
               (settings.windowed ? "windowed, " : "full screen, ") + window->describe());
    owner.beginSession(
        std::make_unique<Session>(started, std::move(window), [variables] { return openAudio(variables); }));
    Session& running = *owner.session();
    // A capture holds everything the session renders, from its start.
    if (!variables.audioCapturePath.empty()) running.sounds.openDevice();
    if (!running.drawing.create(settings.width, settings.height, settings.backgroundColour)) {
        return failStart("no back buffer");
    }
    running.drawing.setKeeping(variables.frameSkip);

    if (started.input.start() != 0) return failStart("no input devices");
    running.window->showCursor(started.input.mouse.cursorVisible());
    // The recording sees each event after the devices have taken it.
    running.window->listen(started.input.listener());
    running.window->listen(script::recordingListener(running.recorder, started.input));
    if (!variables.scriptPath.empty()) {
        if (!running.player.load(variables.scriptPath, error)) {
            return failStart("script " + error);
        }
        log::write("script " + variables.scriptPath);
    }

    // The variable's seed wins over a replayed recording's own.
    const std::uint32_t seed =
        variables.seed.value_or(running.player.seed().value_or(static_cast<std::uint32_t>(time::milliseconds())));
    started.random.seed(seed);
    if (!variables.recordPath.empty()) {
        running.recorder.open(variables.recordPath, seed, settings.width, settings.height);
    }
    return 0;
}

int update() {
    Session* running = session();
    if (!running) {
        // The network may run before the window.
        pumpEvents();
        return -1;
    }
    running->services.input.startUpdate();
    running->recorder.setFrame(++running->updates);
    script::Context context = running->scriptContext();
    running->player.runUpdate(running->updates, context);
    running->updating = true;
    pumpEvents();
    running->updating = false;
    running->services.input.endUpdate();
    running->sounds.advanceFrame();
    return running->closed ? -1 : 0;
}

void pumpEvents() {
    Library& owner = library();
    // First, and also before start: the network runs without the window.
    if (Services* started = owner.startedServices()) {
        started->network.pump();
        started->network.catchUpSending();
    }
    Session* running = owner.session();
    if (!running) return;
    // What a wait between two updates takes in, a replay gives the next one.
    if (!running->updating) running->recorder.setFrame(running->updates + 1);
    const video::PumpResult pumped = running->window->pumpEvents();
    if (pumped.closeAsked) close(*running, "window closed");
    if (running->window->displayLost()) {
        close(*running, "display lost");
    } else if (running->window->windowGone()) {
        close(*running, "window destroyed by another program");
    }
    if (const int signal = signals::stopSignal())
        close(*running, std::string("stopped by ") + signals::stopSignalName(signal));
    if (pumped.deviceLost) {
        runDeviceRestore(*running);
    } else if (running->renders > 0 && !running->closed) {
        // A window seen again shows the last frame at once, not at the
        // program's next render.
        running->window->refresh(running->drawing);
    }
}

void waitWhile(const std::function<bool()>& waiting, const std::function<void()>& step) {
    while (waiting()) {
        pumpEvents();
        const Session* running = session();
        if (!running || running->closed) return;
        step();
    }
}

int render() {
    Session* running = session();
    if (!running) return -1;
    running->drawing.endFrame(running->window->showsFrames());
    script::Context context = running->scriptContext();
    running->player.runRender(++running->renders, context);
    return running->window->present(running->drawing) ? 0 : -1;
}

int shutdown() {
    // A program asked to stop while it ends is not kept waiting for the
    // network's last bytes or the window's destruction.
    signals::releaseStopSignals();
    Library& owner = library();
    // Before the check: the network may run without the window, and files
    // are read without it too.
    if (Services* started = owner.startedServices()) {
        started->network.stop();
        started->files.closeArchives();
    }
    if (!owner.session()) return 0;
    owner.services().handles.clear();
    takeDown();
    // The next start begins from the defaults again.
    owner.settings = common::WindowSettings{};
    return 0;
}

}  // namespace tovra::platform::core
