// SDL's video and event layer, which both video devices stand on: the
// window's (on the display) and the headless one (on SDL's dummy driver).
#pragma once

#include <SDL.h>

#include <atomic>
#include <string>
#include <vector>

#include "platform/video/presenter.h"
#include "platform/video/sdl/full_screen_keys.h"
#include "platform/video/sdl/x11_connection.h"

namespace tovra::platform::video::sdl {

class VideoSystem {
public:
    // On that SDL video driver; null: a display's (start tells which).
    // fullScreenKeys: whether the pump keeps the full-screen switch's keys
    // from the program.
    VideoSystem(const char* driver, bool fullScreenKeys);
    ~VideoSystem();
    VideoSystem(const VideoSystem&) = delete;
    VideoSystem& operator=(const VideoSystem&) = delete;

    // False, with the reason in error, when the video driver does not
    // start. Without a driver of its own it starts the one SDL_VIDEODRIVER
    // names, or else the first of SDL's drivers whose display opens, never
    // one that shows nothing (off-screen, dummy): a machine without a
    // display fails here, at once, saying which displays were tried. SDL's
    // own messages go to the log from now on.
    bool start(std::string& error);
    // Once the window is made: no export reads text, and SDL would take it
    // from the start, its input method then keeping the keys it composes
    // with out of the key events.
    void windowMade();
    // The display is gone: stopping leaves video up, as taking it down
    // would speak to the display.
    void keepVideoAtStop() { keepVideo_ = true; }

    void listen(EventListener listener) { listeners_.push_back(std::move(listener)); }
    PumpResult pumpEvents();
    // The same for a window nobody sees, at a fraction of the cost: SDL's
    // whole pump, which reads the display's connection several times over
    // and polls the joypads' hot-plug sockets, runs only when events wait
    // in SDL's queue or on the display, for a while after it last took
    // some, and now and then for what SDL does by its own clock (finding
    // a joypad plugged in, holding off the screensaver). Joypads plugged in
    // are read every time, as the whole pump reads them.
    PumpResult pumpEventsUnseen();
    void showCursor(bool visible);

private:
    bool startOnADisplay(std::string& error);
    void started();
    // Told of every event SDL queues, on whichever thread queues it.
    static int noteQueued(void* system, SDL_Event* event);

    // The window's X11 connection, while SDL runs on X11; made first and
    // gone last, after SDL has closed its display.
    x11::Watch x11Watch_;
    const char* driver_;
    bool started_ = false;
    bool keepVideo_ = false;
    FullScreenKeys fullScreenKeys_;
    std::vector<EventListener> listeners_;
    int pumpsSinceWhole_ = 0;
    int wholePumpsDue_ = 0;  // after the last whole pump that took events
    // An event was queued since the last whole pump began, which drained
    // the queue: what SDL_HasEvents would say, without taking SDL's lock.
    // True until the watch is in place.
    std::atomic<bool> eventQueued_ = true;
    // What wrote SDL's messages before start routed them into the log, and
    // does again once this is gone.
    SDL_LogOutputFunction previousLogOutput_ = nullptr;
    void* previousLogData_ = nullptr;
};

}  // namespace tovra::platform::video::sdl
