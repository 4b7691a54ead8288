/*
 * Gives each pad number one 32-bit state, whether SDL knows the pad as a game controller or as a
 * plain joystick. Device events fill and empty the slots of pads_, and press events feed each
 * pad's tap latch, while state() asks SDL what is down and adds the latched taps. Filled slots
 * stay at the front without gaps, which the numbering, openNew() and stop() rely on. start() comes
 * first, and startUpdate() and endUpdate() go around the events of each update.
 */
#include "platform/input/sdl/joypads.h"

#include <algorithm>

namespace tovra::platform::input {

namespace {

// Numbered in the order pads of the Xbox kind have always been numbered by
// the older joystick interfaces, which games written for them expect.
constexpr SDL_GameControllerButton kControllerButtons[] = {
    SDL_CONTROLLER_BUTTON_A,
    SDL_CONTROLLER_BUTTON_B,
    SDL_CONTROLLER_BUTTON_X,
    SDL_CONTROLLER_BUTTON_Y,
    SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
    SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
    SDL_CONTROLLER_BUTTON_BACK,
    SDL_CONTROLLER_BUTTON_START,
    SDL_CONTROLLER_BUTTON_LEFTSTICK,
    SDL_CONTROLLER_BUTTON_RIGHTSTICK,
    SDL_CONTROLLER_BUTTON_GUIDE,
    SDL_CONTROLLER_BUTTON_MISC1,
    SDL_CONTROLLER_BUTTON_PADDLE1,
    SDL_CONTROLLER_BUTTON_PADDLE2,
    SDL_CONTROLLER_BUTTON_PADDLE3,
    SDL_CONTROLLER_BUTTON_PADDLE4,
    SDL_CONTROLLER_BUTTON_TOUCHPAD,
};
// Seventeen entries, so button numbers 1 to 17 have a controller button.
constexpr int kControllerButtonCount = static_cast<int>(std::size(kControllerButtons));

// The state bit of a controller button: its d-pad gives the directions.
std::uint32_t controllerBit(SDL_GameControllerButton button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return kDirectionDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return kDirectionLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return kDirectionRight;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return kDirectionUp;
        default:
            break;
    }
    // The place in the table plus one is the button number: X is at index 2, so it is button 3,
    // and buttonBit(3) is bit 6. A button missing from the table gives 0, which sets nothing.
    const auto* found = std::find(std::begin(kControllerButtons), std::end(kControllerButtons), button);
    return found == std::end(kControllerButtons)
               ? 0
               : buttonBit(static_cast<int>(found - std::begin(kControllerButtons)) + 1);
}

// The left stick and the d-pad share the four direction bits, so opposite directions can both be
// set when the two disagree.
std::uint32_t controllerState(SDL_GameController* controller) {
    std::uint32_t state = stickDirection(SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTX),
                                         SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTY));
    // Goes through SDL's own enumeration rather than the table, as the d-pad buttons are not in
    // the table and still have a bit.
    for (int index = 0; index < SDL_CONTROLLER_BUTTON_MAX; ++index) {
        const auto button = static_cast<SDL_GameControllerButton>(index);
        if (SDL_GameControllerGetButton(controller, button)) state |= controllerBit(button);
    }
    return state;
}

// The state bit of a plain joystick's button (0 first), 0 past the last bit.
std::uint32_t joystickButtonBit(int index) { return index < kMaxButtons ? buttonBit(index + 1) : 0; }

// SDL gives no layout for a plain joystick, so hat 0 and axes 0 and 1 are taken as the directions.
// The counts are asked first, as a device may have no hat or fewer than two axes.
std::uint32_t joystickState(SDL_Joystick* joystick) {
    std::uint32_t state = 0;
    if (SDL_JoystickNumHats(joystick) > 0) state |= hatDirection(SDL_JoystickGetHat(joystick, 0));
    if (SDL_JoystickNumAxes(joystick) >= 2) {
        state |= stickDirection(SDL_JoystickGetAxis(joystick, 0), SDL_JoystickGetAxis(joystick, 1));
    }
    for (int index = 0; index < SDL_JoystickNumButtons(joystick); ++index) {
        // Index 27 is button 28, at bit 31; a higher index adds 0 instead of shifting past the
        // mask.
        if (SDL_JoystickGetButton(joystick, index)) state |= joystickButtonBit(index);
    }
    return state;
}

}  // namespace

// SDL reports a diagonal as two flags at once: right and up give 0x4 | 0x8 = 0xC.
std::uint32_t hatDirection(Uint8 hat) {
    std::uint32_t state = 0;
    if (hat & SDL_HAT_DOWN) state |= kDirectionDown;
    if (hat & SDL_HAT_LEFT) state |= kDirectionLeft;
    if (hat & SDL_HAT_RIGHT) state |= kDirectionRight;
    if (hat & SDL_HAT_UP) state |= kDirectionUp;
    return state;
}

// The threshold is 11468 and the comparison is strict: 11468 is still at rest, 11469 is pushed.
// SDL's y axis grows downwards, so a positive y is down.
std::uint32_t stickDirection(int x, int y) {
    std::uint32_t state = 0;
    if (y > kStickDeadZone) state |= kDirectionDown;
    if (x < -kStickDeadZone) state |= kDirectionLeft;
    if (x > kStickDeadZone) state |= kDirectionRight;
    if (y < -kStickDeadZone) state |= kDirectionUp;
    return state;
}

// The way back from controllerBit() for the buttons in the table: 3 gives X. The range is checked
// before the number, less one, becomes an index.
SDL_GameControllerButton controllerButton(int button) {
    return button >= 1 && button <= kControllerButtonCount ? kControllerButtons[button - 1]
                                                           : SDL_CONTROLLER_BUTTON_INVALID;
}

// Device indices shift as devices come and go, so open pads are recognised by instance id instead.
// That makes repeated calls harmless: a pad already open is passed over.
void Joypads::openNew() {
    const int devices = SDL_NumJoysticks();
    for (int device = 0; device < devices; ++device) {
        // Looked up again for each device, as the last pass may have filled the slot. With no gaps
        // in pads_, the first free slot follows the last connected pad, so a new pad gets the next
        // number.
        const auto free = std::find_if(pads_.begin(), pads_.end(), [](const Pad& pad) { return !pad.joystick; });
        if (free == pads_.end()) return;
        const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(device);
        // The id is negative when the index no longer names a device.
        if (id < 0 || isOpen(id)) continue;
        Pad pad;
        if (SDL_IsGameController(device)) {
            pad.controller = SDL_GameControllerOpen(device);
            if (pad.controller) pad.joystick = SDL_GameControllerGetJoystick(pad.controller);
        } else {
            pad.joystick = SDL_JoystickOpen(device);
        }
        // A device that would not open leaves the slot free, and the next call tries it again.
        if (!pad.joystick) continue;
        pad.id = id;
        *free = pad;
    }
}

bool Joypads::start(std::string& error) {
    // SDL's event layer, started here before any window, would otherwise
    // take SIGINT and SIGTERM from the program (see VideoSystem::start).
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // This flag brings up SDL's joystick and event subsystems too, so plain joysticks need no flag
    // of their own.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        error = SDL_GetError();
        return false;
    }
    // Pads already plugged in are read from the start; SDL's added events
    // for them find them open.
    openNew();
    return true;
}

// close() moves the later pads down, so closing the front one until it is empty closes them all.
// This comes before SDL's subsystem is stopped, while the pointers are still good.
void Joypads::stop() {
    while (pads_.front().joystick) close(pads_.front().id);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// SDL may announce one controller both as a joystick and as a controller. The second event changes
// nothing: openNew() passes over open ids, and close() ignores ids it does not find.
void Joypads::handleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_JOYDEVICEADDED:
        case SDL_CONTROLLERDEVICEADDED:
            openNew();
            break;
        case SDL_JOYDEVICEREMOVED:
        case SDL_CONTROLLERDEVICEREMOVED:
            // In a removed event which is the instance id, but in an added event it is a device
            // index, so it identifies a pad only here. SDL lays out the joystick and controller
            // device events alike, so jdevice serves both.
            close(event.jdevice.which);
            // A fifth pad that found no number may take the last one, now free.
            openNew();
            break;
        // A controller's joystick sends its own button events too, under
        // the joystick's numbering: each kind of pad listens to its own.
        case SDL_JOYBUTTONDOWN:
            // Presses alone are latched; a release needs no case, as state() asks SDL what is
            // still down.
            if (Pad* pad = findOpened(event.jbutton.which, false))
                pad->taps.press(joystickButtonBit(event.jbutton.button));
            break;
        case SDL_JOYHATMOTION:
            // Hat 0 is the one that joystickState() reads. A hat going back to centre gives 0,
            // which latches nothing.
            if (Pad* pad = findOpened(event.jhat.which, false); pad && event.jhat.hat == 0) {
                pad->taps.press(hatDirection(event.jhat.value));
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
            // The d-pad comes through here too, as SDL sends it as controller buttons.
            if (Pad* pad = findOpened(event.cbutton.which, true)) {
                pad->taps.press(controllerBit(static_cast<SDL_GameControllerButton>(event.cbutton.button)));
            }
            break;
        default:
            break;
    }
}

// A tap of button 1 latches 0x10; endUpdate() marks it as shown, and the next startUpdate() drops
// it. Calling the two out of order would lose taps or hold them for an update too long.
void Joypads::startUpdate() {
    for (Pad& pad : pads_) pad.taps.startUpdate();
}

void Joypads::endUpdate() {
    for (Pad& pad : pads_) pad.taps.endUpdate();
}

int Joypads::count() const {
    return static_cast<int>(std::count_if(pads_.begin(), pads_.end(), [](const Pad& pad) { return pad.joystick; }));
}

std::uint32_t Joypads::state(int pad) const {
    const Pad* found = find(pad);
    if (!found) return 0;
    const std::uint32_t down = found->controller ? controllerState(found->controller) : joystickState(found->joystick);
    return down | found->taps.latched();
}

void Joypads::rumble(int pad, int power, int durationMs) {
    Pad* found = find(pad);
    if (!found) return;
    // Values outside the range are clamped, so a negative power other than -1 becomes 0.
    if (power != -1) found->power = std::clamp(power, 0, 1000);
    if (durationMs == 0) {
        stopRumble(pad);
        return;
    }
    // 1000 gives the full 65535 and 500 gives 32767. The product is at most 65,535,000, which fits
    // an int.
    const auto strength = static_cast<Uint16>(found->power * 0xFFFF / 1000);
    // SDL's duration 0 is its "until stopped".
    const Uint32 duration = durationMs < 0 ? 0 : static_cast<Uint32>(durationMs);
    // Goes through the joystick for controllers as well, since openNew() sets it for both kinds.
    SDL_JoystickRumble(found->joystick, strength, strength, duration);
}

// The power is forgotten too, so a later rumble() with -1 runs at 0 until a new power is given.
void Joypads::stopRumble(int pad) {
    Pad* found = find(pad);
    if (!found) return;
    found->power = 0;
    SDL_JoystickRumble(found->joystick, 0, 0, 0);
}

SDL_Joystick* Joypads::joystick(int pad) const {
    const Pad* found = find(pad);
    return found ? found->joystick : nullptr;
}

SDL_GameController* Joypads::controller(int pad) const {
    const Pad* found = find(pad);
    return found ? found->controller : nullptr;
}

Joypads::Pad* Joypads::find(int pad) { return const_cast<Pad*>(static_cast<const Joypads*>(this)->find(pad)); }

const Joypads::Pad* Joypads::find(int pad) const {
    if (pad < 1 || pad > kMaxPads) return nullptr;
    const Pad& found = pads_[pad - 1];
    return found.joystick ? &found : nullptr;
}

// Without the check of the kind, a controller's press would be latched twice, once under the
// joystick's own numbering, and could show a button that nobody pressed.
Joypads::Pad* Joypads::findOpened(SDL_JoystickID id, bool controller) {
    const auto found = std::find_if(pads_.begin(), pads_.end(), [id](const Pad& pad) { return pad.is(id); });
    return found != pads_.end() && (found->controller != nullptr) == controller ? &*found : nullptr;
}

bool Joypads::isOpen(SDL_JoystickID id) const {
    return std::any_of(pads_.begin(), pads_.end(), [id](const Pad& pad) { return pad.is(id); });
}

void Joypads::close(SDL_JoystickID id) {
    const auto gone = std::find_if(pads_.begin(), pads_.end(), [id](const Pad& pad) { return pad.is(id); });
    if (gone == pads_.end()) return;
    // A controller owns its joystick, so one close is enough for both.
    if (gone->controller) {
        SDL_GameControllerClose(gone->controller);
    } else {
        SDL_JoystickClose(gone->joystick);
    }
    // Closing up keeps 1 to count() the connected pads, which is all that a
    // reader looping up to the count will ever ask for.
    std::move(gone + 1, pads_.end(), gone);
    // After pad 2 of four goes, pads 3 and 4 sit in slots 2 and 3, with their taps and power, but
    // slot 4 still holds the old pointers. Left there, the same device would count twice.
    pads_.back() = Pad{};
}

}  // namespace tovra::platform::input
