#include "platform/platform.h"

#include <SDL.h>

#include <cerrno>  // program_invocation_short_name
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/compositor/back_buffer.h"
#include "platform/handles/handle_table.h"
#include "platform/images/image_rebuild.h"
#include "platform/input/input_device.h"
#include "platform/log/log.h"
#include "platform/script/script.h"
#include "platform/time/clock.h"
#include "platform/time/random.h"
#include "platform/video/presenter.h"
#include "platform/video/viewport.h"
#include "text/cp932.h"

namespace tovra::platform {

namespace {

struct State {
    WindowSettings settings;
    void (*deviceLostCallback)() = nullptr;

    bool running = false;
    bool headless = false;
    bool closed = false;  // a quit or close arrived; every later update reports it
    long updates = 0;
    long renders = 0;
};

State& state() {
    static State platform;
    return platform;
}

bool environmentFlag(const char* name) {
    const char* value = std::getenv(name);
    return value && std::string_view(value) == "1";
}

// TOVRA_MEDIA_SEED: a 32-bit number, signed or not, into seed when it is
// set. False for anything else.
bool readSeedVariable(std::optional<std::uint32_t>& seed) {
    const char* value = std::getenv("TOVRA_MEDIA_SEED");
    if (!value || !*value) return true;
    const std::string_view text(value);
    long long number = 0;
    const auto [stop, fault] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (fault != std::errc{} || stop != text.data() + text.size() || number < INT32_MIN || number > UINT32_MAX) {
        std::fprintf(stderr, "tovra_media: TOVRA_MEDIA_SEED=%s is not a 32-bit number\n", value);
        return false;
    }
    seed = static_cast<std::uint32_t>(number);
    return true;
}

void runDeviceRestore() {
    State& platform = state();
    log::write("display device lost: rebuilding");
    presenter()->resetDevice();
    images::rebuildFromFiles();
    if (platform.deviceLostCallback) platform.deviceLostCallback();
}

// Takes down whatever start() brought up, in reverse order.
void takeDown() {
    State& platform = state();
    input::stop();
    handleTable().clear();
    script::player().clear();
    presenter().reset();
    backBuffer().destroy();
    SDL_Quit();
    log::write("shut down");
    log::close();
    platform.running = false;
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

    log::open();
    platform.headless = environmentFlag("TOVRA_MEDIA_HEADLESS");
    std::optional<std::uint32_t> seed;
    if (!readSeedVariable(seed)) return failStart("bad TOVRA_MEDIA_SEED");

    if (platform.headless) SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return failStart(std::string("SDL: ") + SDL_GetError());
    if (!platform.headless && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log::write(std::string("no audio device: ") + SDL_GetError());
    }
    if (!backBuffer().create(settings.width, settings.height)) return failStart("no back buffer");

    if (platform.headless) {
        presenter() = makeHeadlessPresenter(settings);
    } else {
        std::string error;
        presenter() = makeWindowPresenter(settings, error);
        if (!presenter()) return failStart("no window: " + error);
    }
    log::write(std::to_string(settings.width) + "x" + std::to_string(settings.height) + " RGB565, " +
               (settings.windowed ? "windowed, " : "full screen, ") + presenter()->describe());

    randomGenerator().seed(seed.value_or(static_cast<std::uint32_t>(clock::milliseconds())));

    if (input::start() != 0) return failStart("no input devices");
    // After input is up, so that every family's verbs are registered.
    script::registerWindowVerbs();
    if (const char* path = std::getenv("TOVRA_MEDIA_SCRIPT"); path && *path) {
        std::string error;
        if (!script::player().load(path, error)) {
            std::fprintf(stderr, "tovra_media: script %s\n", error.c_str());
            return failStart("bad script: " + error);
        }
        log::write(std::string("script ") + path);
    }

    platform.closed = false;
    platform.updates = platform.renders = 0;
    platform.running = true;
    return 0;
}

int update() {
    State& platform = state();
    if (!platform.running) return -1;
    script::player().runFrame(++platform.updates);
    bool deviceLost = false;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        input::handleEvent(event);
        if (event.type == SDL_QUIT || (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE)) {
            if (!platform.closed) log::write("window closed");
            platform.closed = true;
        }
        // One loss may come as both events: rebuild once.
        if (event.type == SDL_RENDER_TARGETS_RESET || event.type == SDL_RENDER_DEVICE_RESET) deviceLost = true;
    }
    if (deviceLost) runDeviceRestore();
    return platform.closed ? -1 : 0;
}

int render() {
    State& platform = state();
    if (!platform.running) return -1;
    const BackBuffer& frame = backBuffer();
    for (const std::string& path : script::player().capturesAt(++platform.renders)) {
        if (!frame.writeBmp(0, 0, frame.width(), frame.height(), path)) {
            std::fprintf(stderr, "tovra_media: capture %s could not be written\n", path.c_str());
        }
    }
    return presenter()->present(frame) ? 0 : -1;
}

int shutdown() {
    State& platform = state();
    if (!platform.running) return 0;
    takeDown();
    // The next start begins from the defaults again.
    platform.settings = WindowSettings{};
    return 0;
}

}  // namespace tovra::platform
