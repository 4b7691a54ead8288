// What shows the finished frames and brings the window's events: a real
// window, or the headless stand-in. This is the one place that decides
// whether frames are presented and paced; everything above it runs the same
// way with or without a screen. Both devices take their events from SDL's
// queue, so that the script's input comes the way a real device's does.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/video/viewport.h"

namespace tovra::platform::compositor {
class DrawList;
}

namespace tovra::platform::video {

// An event of the window system, as the device's own event layer defines
// it (sdl/event.h); what is above the video family passes it on unread.
struct Event;
// Sees every event the pump takes, in the order they come.
using EventListener = std::function<void(const Event&)>;

// What a pump found besides the events it passed on.
struct PumpResult {
    bool closeAsked = false;     // a quit, or the window's close
    bool deviceLost = false;     // the display device lost what it held
    int fullScreenSwitches = 0;  // presses of the full-screen keys, in order
};

class Presenter {
public:
    virtual ~Presenter() = default;

    virtual void setTitle(const std::string& utf8) = 0;
    virtual void setVisible(bool visible) = 0;
    // Resizes the window (headless: the window it stands for) to that
    // drawable size.
    virtual void resize(int width, int height) = 0;
    virtual Viewport viewport() const = 0;
    // The window's size in the units of its pointer events, which differ
    // from its drawable pixels on high-density displays.
    virtual void pointerSpace(int& width, int& height) const = 0;
    // Moves the window system's pointer there (in pointer units); nothing
    // headless, where there is none.
    virtual void warpPointer(int x, int y) = 0;
    virtual void showCursor(bool visible) = 0;
    // The window's id in its events; 0 headless.
    virtual std::uint32_t windowId() const = 0;

    // Adds a listener, which stays for the device's life.
    virtual void listen(EventListener listener) = 0;
    // Takes every pending event and hands each to the listeners in the
    // order they were added.
    virtual PumpResult pumpEvents() = 0;

    // Whether a frame presented now would be seen: never headless, and not
    // while the window is hidden, minimised or covered whole.
    virtual bool showsFrames() const = 0;
    // Shows what changed in the frame since the last one shown (all of it
    // after the window was exposed, resized, moved to another screen, shown
    // again or its device rebuilt) and waits for its turn; a frame without
    // changes is not shown at all, nor is any while none would be seen.
    // False when it could not be shown. The frame is read, and its changed
    // rows taken, never drawn into.
    virtual bool present(compositor::DrawList& frame) = 0;
    // Shows the last frame again, whole, at once and unpaced, when what the
    // window shows may have been lost since it was presented (the window was
    // shown, mapped, uncovered, exposed or restored again) and it is seen
    // now; the frame's last one is asked of the draw list only then (none
    // when its buffer no longer holds it). Nothing headless.
    virtual void refresh(compositor::DrawList& frame) = 0;
    // Recreates what a lost display device took with it. False on failure.
    virtual bool resetDevice() = 0;
    // A line for the log: driver and renderer.
    virtual std::string describe() const = 0;
    // The window can show nothing more: another program destroyed it, or
    // its display is lost.
    virtual bool windowGone() const = 0;
    // The display is gone for good; nothing may speak to it again.
    virtual bool displayLost() const = 0;
};

}  // namespace tovra::platform::video
