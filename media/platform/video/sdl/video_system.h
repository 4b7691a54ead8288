// SDL's video and event layer, which both video devices stand on: the
// window's (on the display) and the headless one (on SDL's dummy driver).
#pragma once

#include <string>
#include <vector>

#include "platform/video/presenter.h"

namespace tovra::platform::video::sdl {

class VideoSystem {
public:
    // On that SDL video driver; null: the one SDL picks for the display.
    explicit VideoSystem(const char* driver);
    ~VideoSystem();
    VideoSystem(const VideoSystem&) = delete;
    VideoSystem& operator=(const VideoSystem&) = delete;

    // False, with SDL's reason in error, when the video driver does not
    // start.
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
    void showCursor(bool visible);

private:
    const char* driver_;
    bool started_ = false;
    bool keepVideo_ = false;
    std::vector<EventListener> listeners_;
};

}  // namespace tovra::platform::video::sdl
