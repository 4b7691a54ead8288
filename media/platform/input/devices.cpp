/*
 * Starts and stops the joypads and passes the bounds of each update on to the keyboard, mouse and
 * joypads. Keyboard and mouse need no start, so stop only clears what they hold.
 */
#include "platform/input/devices.h"

#include <string>

#include "platform/input/sdl/events.h"
#include "platform/log/log.h"

namespace tovra::platform::input {

Devices::~Devices() { stop(); }

int Devices::start() {
    if (started_) return 0;
    std::string error;
    if (!joypads.start(error)) {
        log::write("no joypad support: " + error);
        return -1;
    }
    // Set only on success, so after a failure the next call tries again.
    started_ = true;
    return 0;
}

void Devices::stop() {
    if (!started_) return;
    joypads.stop();
    keyboard.releaseAll();
    mouse.reset();
    started_ = false;
}

void Devices::startUpdate() {
    keyboard.taps().startUpdate();
    mouse.taps().startUpdate();
    joypads.startUpdate();
}

void Devices::endUpdate() {
    keyboard.taps().endUpdate();
    mouse.taps().endUpdate();
    joypads.endUpdate();
}

video::EventListener Devices::listener() { return sdl::eventListener(*this); }

}  // namespace tovra::platform::input
