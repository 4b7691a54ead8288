/*
 * Sorts SDL events into device state: keys to the keyboard, pointer events to the mouse, and
 * whatever is left to the joypads, which ignore types they do not know. The listener wraps this
 * dispatch and drops events marked as window keys first. The state changes here as events arrive,
 * and nothing is queued.
 */
#include "platform/input/sdl/events.h"

#include <SDL.h>

#include "platform/input/devices.h"
#include "platform/input/sdl/keys.h"
#include "platform/video/sdl/event.h"

namespace tovra::platform::input::sdl {

namespace {

int buttonBit(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return Mouse::kLeft;
        case SDL_BUTTON_RIGHT:
            return Mouse::kRight;
        case SDL_BUTTON_MIDDLE:
            return Mouse::kMiddle;
        default:
            return 0;
    }
}

// A flipped wheel reports its turn with the sign reversed, so -1.5 there comes out as 1.5.
double wheelNotches(const SDL_MouseWheelEvent& wheel) {
    // High-resolution wheels report fractions of a notch only in preciseY.
    const double notches = wheel.preciseY;
    return wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -notches : notches;
}

}  // namespace

// The listener holds a reference, so devices must outlive it.
video::EventListener eventListener(Devices& devices) {
    return [&devices](const video::Event& event) {
        if (!event.windowKey) handleEvent(devices, event.sdl);
    };
}

void handleEvent(Devices& devices, const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            devices.keyboard.setDown(keyCodeForScancode(event.key.keysym.scancode), event.type == SDL_KEYDOWN);
            break;
        case SDL_WINDOWEVENT:
            // Losing the focus releases keys alone; mouse buttons and pads stay as their events
            // left them.
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) devices.keyboard.releaseAll();
            break;
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEWHEEL:
            handleMouseEvent(devices.mouse, event);
            break;
        default:
            devices.joypads.handleEvent(event);
            break;
    }
}

void handleMouseEvent(Mouse& mouse, const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEMOTION:
            mouse.setPosition({event.motion.x, event.motion.y});
            break;
        case SDL_MOUSEBUTTONDOWN:
            // Button events carry their own position, set before the button so that a click is
            // placed correctly without a preceding motion event.
            mouse.setPosition({event.button.x, event.button.y});
            mouse.setButton(buttonBit(event.button.button), true);
            break;
        case SDL_MOUSEBUTTONUP:
            mouse.setPosition({event.button.x, event.button.y});
            mouse.setButton(buttonBit(event.button.button), false);
            break;
        case SDL_MOUSEWHEEL:
            mouse.turnWheel(wheelNotches(event.wheel));
            break;
        default:
            break;
    }
}

}  // namespace tovra::platform::input::sdl
