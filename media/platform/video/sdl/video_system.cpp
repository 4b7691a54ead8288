#include "platform/video/sdl/video_system.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <optional>
#include <string_view>

#include "platform/common/leak_check.h"
#include "platform/log/log.h"
#include "platform/log/standard_error.h"
#include "platform/video/sdl/event.h"
#include "platform/video/sdl/x11_connection.h"

namespace tovra::platform::video::sdl {

namespace {

// SDL's drivers that show nothing: started only by name, headless or
// through SDL_VIDEODRIVER.
bool showsNothing(std::string_view driver) { return driver == "offscreen" || driver == "dummy" || driver == "evdev"; }

std::string variable(const char* name) {
    const char* value = SDL_getenv(name);
    return value ? value : "";
}

// Why a display driver is not worth a try, or empty when it is. Wayland's
// client library writes its own complaint on stderr when it has nowhere to
// look.
std::string displayNotNamed(std::string_view driver) {
    if (driver == "x11" && variable("DISPLAY").empty()) return "DISPLAY is not set";
    if (driver == "wayland" && variable("WAYLAND_DISPLAY").empty() && variable("XDG_RUNTIME_DIR").empty()) {
        return "neither WAYLAND_DISPLAY nor XDG_RUNTIME_DIR is set";
    }
    return "";
}

// Whether an X server listens on the local display that DISPLAY names
// (":N", ":N.S" or "unix:N"), on its socket in /tmp/.X11-unix; nothing for
// a display on another host, which is not asked.
std::optional<bool> localServerListens(const std::string& display) {
    std::string number;
    if (display.starts_with(':')) {
        number = display.substr(1);
    } else if (display.starts_with("unix:")) {
        number = display.substr(5);
    } else {
        return std::nullopt;
    }
    number = number.substr(0, number.find('.'));
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = "/tmp/.X11-unix/X" + number;
    if (path.size() >= sizeof address.sun_path) return std::nullopt;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int connection = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (connection < 0) return std::nullopt;
    const bool listens = ::connect(connection, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(connection);
    return listens;
}

// Why the driver did not start: the display it tried, and on X11 whether
// a server is there at all, where SDL says no more than that the driver is
// not available.
std::string displayNotOpened(std::string_view driver) {
    if (driver == "x11") {
        const std::string display = variable("DISPLAY");
        const std::string named = "\"" + display + "\" (DISPLAY)";
        const std::optional<bool> listens = localServerListens(display);
        if (!listens) return "the display " + named + " does not open";
        return *listens ? "the X server at " + named + " refused the connection" : "no X server at " + named;
    }
    if (driver == "wayland") {
        const std::string name = variable("WAYLAND_DISPLAY");
        return "no compositor at \"" + (name.empty() ? "wayland-0" : name) + "\"";
    }
    return SDL_GetError();
}

// At one pump a frame, 60 a second: a joypad plugged in while the window is
// unseen is found within a second.
constexpr int kUnseenPumpsPerWholePump = 60;
// SDL settles some events by its clock after they came (a focus change
// after 200 ms): the pump stays whole that long after taking any.
constexpr int kWholePumpsAfterEvents = 15;

// Formatted into a line of its own: SDL calls from C, where nothing may throw.
void writeToLog(void*, int, SDL_LogPriority, const char* message) {
    char line[1024];
    std::snprintf(line, sizeof line, "SDL: %s", message);
    log::write(line);
}

}  // namespace

VideoSystem::VideoSystem(const char* driver, bool fullScreenKeys) : driver_(driver), fullScreenKeys_(fullScreenKeys) {
    SDL_LogGetOutputFunction(&previousLogOutput_, &previousLogData_);
}

VideoSystem::~VideoSystem() {
    SDL_LogSetOutputFunction(previousLogOutput_, previousLogData_);
    if (!started_) return;
    SDL_DelEventWatch(noteQueued, this);
    if (keepVideo_) {
        SDL_QuitSubSystem(SDL_WasInit(0) & ~(SDL_INIT_VIDEO | SDL_INIT_EVENTS));
    } else {
        SDL_Quit();
    }
    x11::forget();
}

bool VideoSystem::start(std::string& error) {
    SDL_LogSetOutputFunction(writeToLog, nullptr);
    // The platform catches the stop signals itself, from init to exit.
    // SDL's handlers would outlive that catch until SDL_Quit and turn a
    // SIGTERM during the exit into a quit event nobody reads.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (driver_) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, driver_);
    } else {
        x11::takeOverErrors();
        if (variable("SDL_VIDEODRIVER").empty()) return startOnADisplay(error);
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        error = std::string("SDL: ") + SDL_GetError();
        return false;
    }
    started();
    return true;
}

void VideoSystem::started() {
    started_ = true;
    SDL_AddEventWatch(noteQueued, this);
}

int VideoSystem::noteQueued(void* system, SDL_Event* event) {
    // Each poll queues its sentinel and takes it again before it returns.
    if (event->type != SDL_POLLSENTINEL) static_cast<VideoSystem*>(system)->eventQueued_ = true;
    return 0;
}

bool VideoSystem::startOnADisplay(std::string& error) {
    std::string reasons;
    for (int index = 0; index < SDL_GetNumVideoDrivers(); ++index) {
        const std::string driver = SDL_GetVideoDriver(index);
        if (showsNothing(driver)) continue;
        std::string reason = displayNotNamed(driver);
        if (reason.empty()) {
            SDL_SetHint(SDL_HINT_VIDEODRIVER, driver.c_str());
            bool opened = false;
            {
                // Xlib writes why a server refused it (no authorization)
                // on stderr itself; the reason below says it in one line.
                const log::StandardErrorToLog opening;
                // SDL's video start brings up libdbus's connection state,
                // which the process keeps (about 1 KB), whether a display
                // opens or not.
                const common::OneTimeLibraryState dbusState;
                opened = SDL_Init(SDL_INIT_VIDEO) == 0;
            }
            if (opened) {
                started();
                return true;
            }
            reason = displayNotOpened(driver);
        }
        reasons += (reasons.empty() ? "" : "; ") + driver + ": " + reason;
    }
    error = "no display: " + reasons;
    return false;
}

void VideoSystem::windowMade() { SDL_StopTextInput(); }

PumpResult VideoSystem::pumpEvents() {
    pumpsSinceWhole_ = 0;
    if (wholePumpsDue_ > 0) --wholePumpsDue_;
    // Cleared before the queue is drained: an event queued meanwhile is at
    // worst taken here and still noted for the next pump.
    eventQueued_ = false;
    PumpResult result;
    Event event;
    const x11::EventPump pumping;
    while (SDL_PollEvent(&event.sdl)) {
        wholePumpsDue_ = kWholePumpsAfterEvents;
        bool switchAsked = false;
        event.windowKey = fullScreenKeys_.take(event.sdl, switchAsked);
        if (switchAsked) ++result.fullScreenSwitches;
        for (const EventListener& listener : listeners_) listener(event);
        const SDL_Event& sdl = event.sdl;
        if (sdl.type == SDL_QUIT || (sdl.type == SDL_WINDOWEVENT && sdl.window.event == SDL_WINDOWEVENT_CLOSE)) {
            result.closeAsked = true;
        }
        // One loss may come as both events: it is one loss.
        if (sdl.type == SDL_RENDER_TARGETS_RESET || sdl.type == SDL_RENDER_DEVICE_RESET) result.deviceLost = true;
    }
    return result;
}

PumpResult VideoSystem::pumpEventsUnseen() {
    if (++pumpsSinceWhole_ < kUnseenPumpsPerWholePump && wholePumpsDue_ == 0) {
        if (SDL_NumJoysticks() > 0) SDL_JoystickUpdate();
        if (!eventQueued_ && !x11::eventsWaiting()) return {};
    }
    return pumpEvents();
}

void VideoSystem::showCursor(bool visible) { SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE); }

}  // namespace tovra::platform::video::sdl
