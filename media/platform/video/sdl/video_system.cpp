#include "platform/video/sdl/video_system.h"

#include "platform/video/sdl/event.h"
#include "platform/video/sdl/x11_connection.h"

namespace tovra::platform::video::sdl {

VideoSystem::VideoSystem(const char* driver) : driver_(driver) {}

VideoSystem::~VideoSystem() {
    if (!started_) return;
    if (keepVideo_) {
        SDL_QuitSubSystem(SDL_WasInit(0) & ~(SDL_INIT_VIDEO | SDL_INIT_EVENTS));
    } else {
        SDL_Quit();
    }
    x11::forget();
}

bool VideoSystem::start(std::string& error) {
    if (driver_) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, driver_);
    } else {
        x11::takeOverErrors();
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        error = std::string("SDL: ") + SDL_GetError();
        return false;
    }
    started_ = true;
    return true;
}

void VideoSystem::windowMade() { SDL_StopTextInput(); }

PumpResult VideoSystem::pumpEvents() {
    PumpResult result;
    Event event;
    const x11::EventPump pumping;
    while (SDL_PollEvent(&event.sdl)) {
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

void VideoSystem::showCursor(bool visible) { SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE); }

}  // namespace tovra::platform::video::sdl
