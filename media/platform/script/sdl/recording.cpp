#include "platform/script/sdl/recording.h"

#include <SDL.h>

#include <vector>

#include "platform/input/devices.h"
#include "platform/script/recorder.h"
#include "platform/video/sdl/event.h"

namespace tovra::platform::script {

namespace {

const char* buttonName(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return "left";
        case SDL_BUTTON_RIGHT:
            return "right";
        case SDL_BUTTON_MIDDLE:
            return "middle";
        default:
            return nullptr;
    }
}

// Pads come and go in whatever order SDL tells, and a pad that found no
// number may take one that another left: the recording follows the pads as
// the joypad exports number them.
void recordPads(Recorder& recorder, const input::Joypads& pads) {
    std::vector<int> connected;
    for (int pad = 1; pad <= pads.count(); ++pad) connected.push_back(SDL_JoystickInstanceID(pads.joystick(pad)));
    recorder.padsConnected(connected, [&pads](int id) {
        for (int pad = 1; pad <= pads.count(); ++pad) {
            if (SDL_JoystickInstanceID(pads.joystick(pad)) == id) return pads.controller(pad) != nullptr;
        }
        return false;
    });
}

// The directions as the pad reads them, hat or stick or the controller's pad.
void recordDirections(Recorder& recorder, const input::Joypads& pads, SDL_JoystickID id) {
    for (int pad = 1; pad <= pads.count(); ++pad) {
        if (SDL_JoystickInstanceID(pads.joystick(pad)) != id) continue;
        const std::uint32_t state = pads.state(pad);
        recorder.padDirections(id, state & input::kDirectionUp, state & input::kDirectionDown,
                               state & input::kDirectionLeft, state & input::kDirectionRight);
    }
}

// Button n of a controller as the joypad-button verb numbers it; 0 for the
// pad's directions and the buttons beyond the verb's twenty.
int controllerButtonNumber(Uint8 button) {
    for (int number = 1; number <= 20; ++number) {
        if (input::controllerButton(number) == button) return number;
    }
    return 0;
}

bool isController(SDL_JoystickID id) { return SDL_GameControllerFromInstanceID(id) != nullptr; }

bool isFullScreen(Uint32 windowId) {
    SDL_Window* window = SDL_GetWindowFromID(windowId);
    return window && (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN);
}

void recordWindowEvent(Recorder& recorder, const SDL_WindowEvent& window) {
    switch (window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            // The full screen's size is the switch's, whose keys are
            // recorded; back in the window, the size is the one recorded
            // before.
            if (!isFullScreen(window.windowID)) recorder.windowSize(window.data1, window.data2);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            recorder.focusLost();
            break;
        case SDL_WINDOWEVENT_CLOSE:
            recorder.quit();
            break;
        default:
            break;
    }
}

}  // namespace

void recordEvent(Recorder& recorder, const input::Joypads& pads, const SDL_Event& event) {
    if (!recorder.recording()) return;
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (!event.key.repeat) {
                recorder.key(input::sdl::keyCodeForScancode(event.key.keysym.scancode), event.type == SDL_KEYDOWN);
            }
            break;
        case SDL_MOUSEMOTION:
            recorder.pointer(event.motion.x, event.motion.y);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (const char* name = buttonName(event.button.button)) {
                recorder.pointer(event.button.x, event.button.y);
                recorder.mouseButton(name, event.type == SDL_MOUSEBUTTONDOWN);
            }
            break;
        case SDL_MOUSEWHEEL:
            recorder.wheel(event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.preciseY
                                                                           : event.wheel.preciseY);
            break;
        case SDL_JOYDEVICEADDED:
        case SDL_JOYDEVICEREMOVED:
            recordPads(recorder, pads);
            break;
        case SDL_JOYBUTTONDOWN:
        case SDL_JOYBUTTONUP:
            // A controller's buttons are recorded from its controller events.
            if (!isController(event.jbutton.which) && event.jbutton.button < 20) {
                recorder.padButton(event.jbutton.which, event.jbutton.button + 1, event.type == SDL_JOYBUTTONDOWN);
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (const int number = controllerButtonNumber(event.cbutton.button)) {
                recorder.padButton(event.cbutton.which, number, event.type == SDL_CONTROLLERBUTTONDOWN);
            } else {
                recordDirections(recorder, pads, event.cbutton.which);
            }
            break;
        case SDL_JOYHATMOTION:
            if (!isController(event.jhat.which)) recordDirections(recorder, pads, event.jhat.which);
            break;
        case SDL_JOYAXISMOTION:
            if (!isController(event.jaxis.which)) recordDirections(recorder, pads, event.jaxis.which);
            break;
        case SDL_CONTROLLERAXISMOTION:
            recordDirections(recorder, pads, event.caxis.which);
            break;
        case SDL_WINDOWEVENT:
            recordWindowEvent(recorder, event.window);
            break;
        case SDL_QUIT:
            recorder.quit();
            break;
        default:
            break;
    }
}

video::EventListener recordingListener(Recorder& recorder, const input::Devices& devices) {
    return [&recorder, &devices](const video::Event& event) { recordEvent(recorder, devices.joypads, event.sdl); };
}

}  // namespace tovra::platform::script
