// The input family's script verbs. Each one makes SDL produce what the real
// device would: pushed key and mouse events, and virtual joysticks whose
// buttons, hats and hot-plugging take the same way through SDL as a real
// pad's.
#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <string_view>

#include "platform/common/float_text.h"
#include "platform/input/devices.h"
#include "platform/script/key_names.h"
#include "platform/script/script.h"
#include "platform/script/sdl/events.h"

namespace tovra::platform::script {

namespace {

using input::Joypads;

// "down" or "up".
bool parseState(const std::string& word, bool& down) {
    // Sets down to false for a wrong word as well, so the value counts only when true is returned.
    down = word == "down";
    return down || word == "up";
}

// The words are checked while the script is parsed, so a bad key name is a fault at load and not
// in the middle of a replay. The returned action holds only the scancode and the direction.
Action parseKey(const Args& args, std::string& error) {
    if (args.size() != 2 || (args[1] != "down" && args[1] != "up")) {
        error = "expected: key NAME down|up";
        return {};
    }
    const int code = keyCode(args[0]);
    if (code < 0) {
        error = "unknown key " + quoted(args[0]);
        return {};
    }
    // A second step that can fail by itself: a code may be valid for the key verb and still belong
    // to no key that SDL knows.
    const auto scancode = static_cast<SDL_Scancode>(input::sdl::scancodeForKeyCode(code));
    if (scancode == SDL_SCANCODE_UNKNOWN) {
        error = "no key of the keyboard has the code of " + quoted(args[0]);
        return {};
    }
    const bool down = args[1] == "down";
    return [scancode, down](Context& context) {
        SDL_Event event{};
        event.key.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.windowID = context.window->windowId();
        event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.scancode = scancode;
        // Looked up when the command runs, because the symbol follows the keyboard layout in use
        // at that time.
        event.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
        pushEvent(event);
    };
}

Action parseMouse(const Args& args, std::string& error) {
    int x = 0, y = 0;
    // Negative places are accepted, as the pointer may lie left of or above the window's corner.
    if (args.size() != 2 || !parseInt(args[0], -65536, 65536, x) || !parseInt(args[1], -65536, 65536, y)) {
        error = "expected: mouse X Y (window pixels)";
        return {};
    }
    return [x, y](Context& context) {
        const input::Mouse& mouse = context.input->mouse;
        // The relative motion is worked out from where the mouse is when the command runs: from
        // 100,80 to 130,70 gives xrel 30 and yrel -10.
        const input::Point from = mouse.position();
        SDL_Event event{};
        event.motion.type = SDL_MOUSEMOTION;
        event.motion.windowID = context.window->windowId();
        // The buttons held at the moment, so that a move between a press and a release reads as a
        // drag.
        event.motion.state = static_cast<Uint32>(mouse.buttons());
        event.motion.x = x;
        event.motion.y = y;
        event.motion.xrel = x - from.x;
        event.motion.yrel = y - from.y;
        pushEvent(event);
    };
}

Action parseMouseButton(const Args& args, std::string& error) {
    // 0 stands for no button named, as SDL numbers its buttons from 1.
    Uint8 button = 0;
    bool down = false;
    if (args.size() == 2) {
        if (args[0] == "left") button = SDL_BUTTON_LEFT;
        if (args[0] == "right") button = SDL_BUTTON_RIGHT;
        if (args[0] == "middle") button = SDL_BUTTON_MIDDLE;
    }
    // A button is set only when there were two arguments, so args.back() is never reached with an
    // empty list.
    if (!button || !parseState(args.back(), down)) {
        error = "expected: mouse-button left|right|middle down|up";
        return {};
    }
    return [button, down](Context& context) {
        // The command carries no place of its own; the click lands where the mouse input has the
        // pointer when it runs.
        const input::Point at = context.input->mouse.position();
        SDL_Event event{};
        event.button.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.windowID = context.window->windowId();
        event.button.button = button;
        event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.button.clicks = 1;
        event.button.x = at.x;
        event.button.y = at.y;
        pushEvent(event);
    };
}

Action parseWheel(const Args& args, std::string& error) {
    float notches = 0;
    // The finite test catches NaN, which would pass the comparison with 1000. The limit also keeps
    // the later cast to a whole number in range.
    if (args.size() != 1 || !common::parseFloat(args[0], notches) || !std::isfinite(notches) ||
        std::fabs(notches) > 1000) {
        error = "expected: wheel NOTCHES (a number, fractions allowed)";
        return {};
    }
    return [notches](Context& context) {
        const input::Point at = context.input->mouse.position();
        SDL_Event event{};
        event.wheel.type = SDL_MOUSEWHEEL;
        event.wheel.windowID = context.window->windowId();
        event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
        // As SDL reports a high-resolution wheel: whole notches in y, the
        // exact amount in preciseY.
        event.wheel.y = static_cast<Sint32>(notches);
        // The cast to y cuts towards zero: 0.5 notches give y 0 and preciseY 0.5, and -1.75 give y
        // -1 and preciseY -1.75.
        event.wheel.preciseY = notches;
        event.wheel.mouseX = at.x;
        event.wheel.mouseY = at.y;
        pushEvent(event);
    };
}

// A scripted pad: a plain joystick with one hat, a stick and 20 buttons, or
// with "controller" one that SDL maps as a game controller.
Action parseJoypadConnect(const Args& args, std::string& error) {
    if (args.size() > 1 || (args.size() == 1 && args[0] != "controller")) {
        error = "expected: joypad-connect [controller]";
        return {};
    }
    const bool controller = !args.empty();
    return [controller](Context&) {
        SDL_VirtualJoystickDesc pad{};
        // SDL refuses a description whose version is not the one it knows.
        pad.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        if (controller) {
            // One axis and one button for each that SDL's controller layout has. It gets no hat,
            // so its directions go through the d-pad buttons.
            pad.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
            pad.naxes = SDL_CONTROLLER_AXIS_MAX;
            pad.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
            pad.name = "scripted controller";
        } else {
            pad.type = SDL_JOYSTICK_TYPE_UNKNOWN;
            // These sizes go with the other verbs: joypad-button takes 1 to 20, and
            // joypad-direction sets hat 0.
            pad.naxes = 2;
            pad.nhats = 1;
            pad.nbuttons = 20;
            pad.name = "scripted joystick";
        }
        // SDL announces it with its added events, as it does a plugged pad.
        SDL_JoystickAttachVirtualEx(&pad);
    };
}

// Checks the number's range only; whether a pad is connected under it is known when the command
// runs.
bool parsePad(const std::string& word, int& pad) { return parseInt(word, 1, Joypads::kMaxPads, pad); }

Action parseJoypadDisconnect(const Args& args, std::string& error) {
    int pad = 0;
    if (args.size() != 1 || !parsePad(args[0], pad)) {
        error = "expected: joypad-disconnect PAD (1 to 4)";
        return {};
    }
    // Goes from the script's pad number to the joystick, then to its instance id, then to the
    // device index that detaching needs. The index is searched for each time because it shifts as
    // pads come and go. A number with no pad does nothing.
    return [pad](Context& context) {
        SDL_Joystick* joystick = context.input->joypads.joystick(pad);
        if (!joystick) return;
        const SDL_JoystickID id = SDL_JoystickInstanceID(joystick);
        for (int device = 0; device < SDL_NumJoysticks(); ++device) {
            // The virtual test leaves a real pad plugged in, even when it holds that number.
            if (SDL_JoystickGetDeviceInstanceID(device) == id && SDL_JoystickIsVirtual(device)) {
                SDL_JoystickDetachVirtual(device);
                // Detaching renumbers the devices, so the loop must not go on with its old index.
                return;
            }
        }
    };
}

// SDL reads a virtual pad only when it updates its joysticks, and would see
// a press and a release made before that as no change at all. Updated at
// once, each scripted change comes as its own event, as a real pad's do.
void sendPadChanges() { SDL_JoystickUpdate(); }

// Presses or lets go of a controller button of a scripted controller,
// through the joystick button that SDL's mapping reads it from.
void setControllerButton(const Joypads& pads, int pad, SDL_GameControllerButton button, bool down) {
    // The bind tells which raw button the mapping reads for this control. If the control is read
    // from an axis or a hat, or not at all, nothing is pressed.
    const SDL_GameControllerButtonBind bind = SDL_GameControllerGetBindForButton(pads.controller(pad), button);
    if (bind.bindType == SDL_CONTROLLER_BINDTYPE_BUTTON) {
        SDL_JoystickSetVirtualButton(pads.joystick(pad), bind.value.button, down ? SDL_PRESSED : SDL_RELEASED);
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
    return [pad, button, down](Context& context) {
        const Joypads& pads = context.input->joypads;
        // Asked first, because a controller is a joystick as well and its buttons must go through
        // the mapping, where the plain branch takes raw numbers.
        if (pads.controller(pad)) {
            setControllerButton(pads, pad, input::controllerButton(button), down);
        } else if (SDL_Joystick* joystick = pads.joystick(pad)) {
            // The script counts buttons from 1 and SDL from 0, so button 20 is SDL's 19.
            SDL_JoystickSetVirtualButton(joystick, button - 1, down ? SDL_PRESSED : SDL_RELEASED);
        }
        sendPadChanges();
    };
}

// "none", or directions joined by commas: "up,left".
bool parseDirections(const std::string& word, Uint8& hat) {
    // Each word adds its bit, so "up,left" becomes SDL_HAT_UP | SDL_HAT_LEFT, and a direction
    // named twice counts once. An empty word between two commas matches no name and is refused.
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
    // The centred test comes first and refuses an empty word before back() could read it. The
    // comma test is needed because getline yields no last empty piece for "up,".
    return hat != SDL_HAT_CENTERED && !opposite && word.back() != ',';
}

Action parseJoypadDirection(const Args& args, std::string& error) {
    int pad = 0;
    Uint8 hat = 0;
    if (args.size() != 2 || !parsePad(args[0], pad) || !parseDirections(args[1], hat)) {
        error = "expected: joypad-direction PAD none|up|down|left|right[,...] (no two opposite ways)";
        return {};
    }
    return [pad, hat](Context& context) {
        const Joypads& pads = context.input->joypads;
        if (pads.controller(pad)) {
            // All four buttons are set each time, so a direction not named is let go: after
            // "up,left", a plain "left" releases up. "none" releases them all.
            setControllerButton(pads, pad, SDL_CONTROLLER_BUTTON_DPAD_UP, hat & SDL_HAT_UP);
            setControllerButton(pads, pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN, hat & SDL_HAT_DOWN);
            setControllerButton(pads, pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT, hat & SDL_HAT_LEFT);
            setControllerButton(pads, pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, hat & SDL_HAT_RIGHT);
        } else if (SDL_Joystick* joystick = pads.joystick(pad)) {
            // The hat takes the whole state as one value, replacing what was pushed before.
            SDL_JoystickSetVirtualHat(joystick, 0, hat);
        }
        sendPadChanges();
    };
}

// The names and argument forms have to match what Recorder writes, or a recording would not
// replay. None gives a Counts, so they all run on updates.
constexpr Verb kInputVerbs[] = {
    {"key", parseKey},
    {"mouse", parseMouse},
    {"mouse-button", parseMouseButton},
    {"wheel", parseWheel},
    {"joypad-connect", parseJoypadConnect},
    {"joypad-disconnect", parseJoypadDisconnect},
    {"joypad-button", parseJoypadButton},
    {"joypad-direction", parseJoypadDirection},
};

}  // namespace

// The table has static storage, so the span stays valid for as long as the program runs.
std::span<const Verb> inputVerbs() { return kInputVerbs; }

}  // namespace tovra::platform::script
