// The input family's script verbs. Each one makes SDL produce what the real
// device would: pushed mouse and window events, and virtual joysticks whose
// buttons, hats and hot-plugging take the same way through SDL as a real
// pad's.
#include <SDL.h>

#include <charconv>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "platform/input/input_device.h"
#include "platform/input/mouse.h"
#include "platform/input/sdl/joypads.h"
#include "platform/script/script.h"
#include "platform/video/sdl/window.h"
#include "platform/video/viewport.h"

namespace tovra::platform::input {

namespace {

using script::Action;
using Args = std::vector<std::string>;

// The whole word has to be the number: "12px" stops at the p and fails, as do an empty word, a
// leading space or plus sign, and a value too large for the type.
template <typename Number>
bool parseNumber(const std::string& word, Number& number) {
    const char* end = word.data() + word.size();
    const auto [stop, fault] = std::from_chars(word.data(), end, number);
    return fault == std::errc{} && stop == end;
}

// Both bounds are allowed. On false, number may already hold the refused value, so callers drop
// it.
bool parseInt(const std::string& word, int low, int high, int& number) {
    return parseNumber(word, number) && number >= low && number <= high;
}

// "down" or "up".
bool parseState(const std::string& word, bool& down) {
    down = word == "down";
    return down || word == "up";
}

// Id 0 belongs to no window, so events can still be pushed while none is open.
Uint32 windowId() { return sdlWindow() ? SDL_GetWindowID(sdlWindow()) : 0; }

// SDL copies the event into its queue, so the address of this parameter need not outlive the call.
void push(SDL_Event event) {
    event.common.timestamp = SDL_GetTicks();
    SDL_PushEvent(&event);
}

// As with the other parsers here, the words are checked now and the returned action does the work
// when it is run. Bad words set error and give an empty action. The lambda captures plain values,
// so it doesn't depend on args living on.
Action parseMouse(const Args& args, std::string& error) {
    int x = 0, y = 0;
    if (args.size() != 2 || !parseInt(args[0], -65536, 65536, x) || !parseInt(args[1], -65536, 65536, y)) {
        error = "expected: mouse X Y (window pixels)";
        return {};
    }
    return [x, y] {
        // Read when the action runs, not when it is parsed, so the relative motion starts from the
        // pointer's place at that time: from x 100 to x 130 gives xrel 30. Pushing the event does
        // not itself move the stored position.
        const Point from = mouse().position();
        SDL_Event event{};
        event.motion.type = SDL_MOUSEMOTION;
        event.motion.windowID = windowId();
        event.motion.state = static_cast<Uint32>(mouse().buttons());
        event.motion.x = x;
        event.motion.y = y;
        event.motion.xrel = x - from.x;
        event.motion.yrel = y - from.y;
        push(event);
    };
}

Action parseMouseButton(const Args& args, std::string& error) {
    Uint8 button = 0;
    bool down = false;
    if (args.size() == 2) {
        if (args[0] == "left") button = SDL_BUTTON_LEFT;
        if (args[0] == "right") button = SDL_BUTTON_RIGHT;
        if (args[0] == "middle") button = SDL_BUTTON_MIDDLE;
    }
    // The button is still 0 after a wrong word count or an unknown name. Testing it first keeps
    // args.back() from being reached with no words at all.
    if (!button || !parseState(args.back(), down)) {
        error = "expected: mouse-button left|right|middle down|up";
        return {};
    }
    return [button, down] {
        // The verb takes no position; the button acts wherever the pointer is when the action
        // runs.
        const Point at = mouse().position();
        SDL_Event event{};
        event.button.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.windowID = windowId();
        event.button.button = button;
        event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.button.clicks = 1;
        event.button.x = at.x;
        event.button.y = at.y;
        push(event);
    };
}

Action parseWheel(const Args& args, std::string& error) {
    float notches = 0;
    // from_chars also reads "inf" and "nan" as floats, hence the finite check. The limit of 1000
    // either way keeps the cast to whole notches within range.
    if (args.size() != 1 || !parseNumber(args[0], notches) || !std::isfinite(notches) || std::fabs(notches) > 1000) {
        error = "expected: wheel NOTCHES (a number, fractions allowed)";
        return {};
    }
    return [notches] {
        const Point at = mouse().position();
        SDL_Event event{};
        event.wheel.type = SDL_MOUSEWHEEL;
        event.wheel.windowID = windowId();
        event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
        // As SDL reports a high-resolution wheel: whole notches in y, the
        // exact amount in preciseY.
        event.wheel.y = static_cast<Sint32>(notches);
        // The cast drops the fraction towards zero: 2.5 gives y 2 and preciseY 2.5, while -0.5
        // gives y 0 and only preciseY tells that the wheel moved.
        event.wheel.preciseY = notches;
        event.wheel.mouseX = at.x;
        event.wheel.mouseY = at.y;
        push(event);
    };
}

Action parseWindowSize(const Args& args, std::string& error) {
    int width = 0, height = 0;
    if (args.size() != 2 || !parseInt(args[0], 1, 16384, width) || !parseInt(args[1], 1, 16384, height)) {
        error = "expected: window-size WIDTH HEIGHT (1 to 16384 pixels)";
        return {};
    }
    // Resizes the window itself instead of pushing a made-up size event.
    return [width, height] { resizeWindow(width, height); };
}

Action parseFocusLost(const Args& args, std::string& error) {
    if (!args.empty()) {
        error = "takes no arguments";
        return {};
    }
    // Only the event is made; the real window keeps whatever focus it has.
    return [] {
        SDL_Event event{};
        event.window.type = SDL_WINDOWEVENT;
        event.window.windowID = windowId();
        event.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
        push(event);
    };
}

// A scripted pad: a plain joystick with one hat, a stick and 20 buttons, or
// with "controller" one that SDL maps as a game controller.
Action parseJoypadConnect(const Args& args, std::string& error) {
    if (args.size() > 1 || (args.size() == 1 && args[0] != "controller")) {
        error = "expected: joypad-connect [controller]";
        return {};
    }
    // The check above leaves "controller" as the one possible word, so having a word is enough.
    const bool controller = !args.empty();
    return [controller] {
        SDL_VirtualJoystickDesc pad{};
        // SDL refuses a description whose version it does not know. Fields not set below stay zero
        // from the initialiser.
        pad.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        if (controller) {
            // No hat is set for this kind, so joypad-direction works its directions through the
            // D-pad buttons.
            pad.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
            pad.naxes = SDL_CONTROLLER_AXIS_MAX;
            pad.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
            pad.name = "scripted controller";
        } else {
            pad.type = SDL_JOYSTICK_TYPE_UNKNOWN;
            pad.naxes = 2;
            pad.nhats = 1;
            // Covers the 1 to 20 that joypad-button accepts; change the two together.
            pad.nbuttons = 20;
            pad.name = "scripted joystick";
        }
        // SDL announces it with its added events, as it does a plugged pad.
        SDL_JoystickAttachVirtualEx(&pad);
    };
}

// Pads count from 1. The usage texts spell the upper limit out as 4, so they must follow a change
// of kMaxPads.
bool parsePad(const std::string& word, int& pad) { return parseInt(word, 1, Joypads::kMaxPads, pad); }

Action parseJoypadDisconnect(const Args& args, std::string& error) {
    int pad = 0;
    if (args.size() != 1 || !parsePad(args[0], pad)) {
        error = "expected: joypad-disconnect PAD (1 to 4)";
        return {};
    }
    return [pad] {
        SDL_Joystick* joystick = joypads().joystick(pad);
        if (!joystick) return;
        // Detaching takes a device index, which shifts as pads come and go, so the pad is found
        // again by its instance id, which stays the same while it is attached.
        const SDL_JoystickID id = SDL_JoystickInstanceID(joystick);
        for (int device = 0; device < SDL_NumJoysticks(); ++device) {
            // A real pad in that place matches the id but is not virtual, so it is left alone.
            if (SDL_JoystickGetDeviceInstanceID(device) == id && SDL_JoystickIsVirtual(device)) {
                SDL_JoystickDetachVirtual(device);
                return;
            }
        }
    };
}

// Presses or lets go of a controller button of a scripted controller,
// through the joystick button that SDL's mapping reads it from.
void setControllerButton(int pad, SDL_GameControllerButton button, bool down) {
    // A button that the mapping leaves unbound, or reads from an axis or hat, is passed over
    // without an error.
    const SDL_GameControllerButtonBind bind = SDL_GameControllerGetBindForButton(joypads().controller(pad), button);
    if (bind.bindType == SDL_CONTROLLER_BINDTYPE_BUTTON) {
        SDL_JoystickSetVirtualButton(joypads().joystick(pad), bind.value.button, down ? SDL_PRESSED : SDL_RELEASED);
    }
}

Action parseJoypadButton(const Args& args, std::string& error) {
    int pad = 0, button = 0;
    bool down = false;
    if (args.size() != 3 || !parsePad(args[0], pad) || !parseInt(args[1], 1, 20, button) ||
        !parseState(args[2], down)) {
        error = "expected: joypad-button PAD BUTTON down|up (PAD 1 to 4, BUTTON 1 to 20)";
        return {};
    }
    return [pad, button, down] {
        // The controller is asked for first because a controller has a joystick too. Its numbers
        // go through controllerButton, while a plain joystick's only shift by one: BUTTON 1 is
        // SDL's button 0.
        if (joypads().controller(pad)) {
            setControllerButton(pad, controllerButton(button), down);
        } else if (SDL_Joystick* joystick = joypads().joystick(pad)) {
            SDL_JoystickSetVirtualButton(joystick, button - 1, down ? SDL_PRESSED : SDL_RELEASED);
        }
    };
}

// "none", or directions joined by commas: "up,left".
bool parseDirections(const std::string& word, Uint8& hat) {
    // Directions are gathered as bits, so "up,left" ends as SDL_HAT_LEFTUP and a repeated "up,up"
    // is the same as "up". On false, hat may hold some of them.
    hat = SDL_HAT_CENTERED;
    if (word == "none") return true;
    std::istringstream in(word);
    for (std::string direction; std::getline(in, direction, ',');) {
        if (direction == "up")
            hat |= SDL_HAT_UP;
        else if (direction == "down")
            hat |= SDL_HAT_DOWN;
        else if (direction == "left")
            hat |= SDL_HAT_LEFT;
        else if (direction == "right")
            hat |= SDL_HAT_RIGHT;
        else
            return false;
    }
    // A pad is never pushed two opposite ways at once.
    const bool opposite =
        ((hat & SDL_HAT_UP) && (hat & SDL_HAT_DOWN)) || ((hat & SDL_HAT_LEFT) && (hat & SDL_HAT_RIGHT));
    // getline gives no empty last piece for "up,", so the trailing comma is refused here, while
    // ",up" already fails in the loop. An empty word leaves the hat centred, which is tested first
    // because back() needs a character.
    return hat != SDL_HAT_CENTERED && !opposite && word.back() != ',';
}

Action parseJoypadDirection(const Args& args, std::string& error) {
    int pad = 0;
    Uint8 hat = 0;
    if (args.size() != 2 || !parsePad(args[0], pad) || !parseDirections(args[1], hat)) {
        error = "expected: joypad-direction PAD none|up|down|left|right[,...] (no two opposite ways)";
        return {};
    }
    return [pad, hat] {
        if (joypads().controller(pad)) {
            // All four are set each time, so a new direction replaces the old one: "left" after
            // "up" also lets go of up, and "none" lets go of everything.
            setControllerButton(pad, SDL_CONTROLLER_BUTTON_DPAD_UP, hat & SDL_HAT_UP);
            setControllerButton(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN, hat & SDL_HAT_DOWN);
            setControllerButton(pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT, hat & SDL_HAT_LEFT);
            setControllerButton(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, hat & SDL_HAT_RIGHT);
        } else if (SDL_Joystick* joystick = joypads().joystick(pad)) {
            SDL_JoystickSetVirtualHat(joystick, 0, hat);
        }
    };
}

}  // namespace

// The parsers are local to this file, so a new one can be used by scripts only once it is
// registered here under its verb.
void registerInputVerbs() {
    script::registerVerb("mouse", parseMouse);
    script::registerVerb("mouse-button", parseMouseButton);
    script::registerVerb("wheel", parseWheel);
    script::registerVerb("window-size", parseWindowSize);
    script::registerVerb("focus-lost", parseFocusLost);
    script::registerVerb("joypad-connect", parseJoypadConnect);
    script::registerVerb("joypad-disconnect", parseJoypadDisconnect);
    script::registerVerb("joypad-button", parseJoypadButton);
    script::registerVerb("joypad-direction", parseJoypadDirection);
}

}  // namespace tovra::platform::input
