// The input family's devices: the keyboard, the mouse and the joypads, with
// a start and stop of their own, since the keyboard and joypad exports
// bring them up before init too.
#pragma once

#include "platform/input/keyboard.h"
#include "platform/input/mouse.h"
#include "platform/input/sdl/joypads.h"
#include "platform/input/sdl/keys.h"
#include "platform/video/presenter.h"

namespace tovra::platform::input {

class Devices {
public:
    Devices() = default;
    ~Devices();
    Devices(const Devices&) = delete;
    Devices& operator=(const Devices&) = delete;

    // 0, or -1 when the joypads cannot be read; 0 at once when started.
    int start();
    // Lets go of every pad, key and button.
    void stop();
    bool started() const { return started_; }

    // Before and after each update's events: a key, mouse button or pad
    // button that went down and up again between two updates reads down
    // through the reads of one update, and up from the next (TapLatch).
    void startUpdate();
    void endUpdate();

    // Hands the window's events to the devices.
    video::EventListener listener();

    Keyboard keyboard;
    Mouse mouse;
    Joypads joypads;

private:
    bool started_ = false;
};

}  // namespace tovra::platform::input
