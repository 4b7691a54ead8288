// The script verbs of the window: its size, its focus, its closing, its
// frames captured and its display device lost.
#include <SDL.h>

#include "platform/compositor/bmp_writer.h"
#include "platform/compositor/draw_list.h"
#include "platform/log/log.h"
#include "platform/script/recorder.h"
#include "platform/script/script.h"
#include "platform/script/sdl/events.h"
#include "platform/video/presenter.h"

namespace tovra::platform::script {

namespace {

Action parseWindowSize(const Args& args, std::string& error) {
    int width = 0, height = 0;
    if (args.size() != 2 || !parseInt(args[0], 1, 16384, width) || !parseInt(args[1], 1, 16384, height)) {
        error = "expected: window-size WIDTH HEIGHT (1 to 16384 pixels)";
        return {};
    }
    return [width, height](Context& context) {
        context.window->resize(width, height);
        // Now, not when the window system reports it: that may be frames later.
        context.recorder->windowSize(width, height);
    };
}

// A verb without arguments whose command pushes the event that makeEvent
// gives for the window.
template <SDL_Event (*makeEvent)(const video::Presenter& window)>
Action parseArgumentlessEvent(const Args& args, std::string& error) {
    if (!args.empty()) {
        error = "takes no arguments";
        return {};
    }
    return [](Context& context) { pushEvent(makeEvent(*context.window)); };
}

template <SDL_EventType type>
SDL_Event eventOfType(const video::Presenter&) {
    SDL_Event event{};
    event.type = type;
    return event;
}

SDL_Event focusLost(const video::Presenter& window) {
    SDL_Event event{};
    event.window.type = SDL_WINDOWEVENT;
    event.window.windowID = window.windowId();
    event.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    return event;
}

// Counted in renders, so that the frame saved is the one that render presents.
Action parseCapture(const Args& args, std::string& error) {
    if (args.size() != 1) {
        error = "expected: capture PATH";
        return {};
    }
    return [path = args[0]](Context& context) {
        const compositor::BackBuffer& frame = context.drawing->composed();
        if (!compositor::writeBmp(frame, 0, 0, frame.width(), frame.height(), path)) {
            log::tell("capture " + path + " could not be written");
        }
    };
}

constexpr Verb kWindowVerbs[] = {
    {"window-size", parseWindowSize},
    {"focus-lost", parseArgumentlessEvent<focusLost>},
    {"quit", parseArgumentlessEvent<eventOfType<SDL_QUIT>>},
    {"capture", parseCapture, Counts::renders},
    {"device-lost", parseArgumentlessEvent<eventOfType<SDL_RENDER_DEVICE_RESET>>},
};

}  // namespace

std::span<const Verb> windowVerbs() { return kWindowVerbs; }

}  // namespace tovra::platform::script
