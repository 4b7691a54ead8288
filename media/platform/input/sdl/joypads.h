// Up to four joypads, numbered 1 to 4 in the order they were connected,
// read through SDL's game-controller support where SDL knows the pad and
// its joystick support otherwise. Numbers 1 to count() are always the pads
// connected: when one goes away, those connected after it move up one, and
// the number left over at the end reads 0.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <string>

#include "platform/input/tap_latch.h"

namespace tovra::platform::input {

// The bits of a pad's state: directions, and button n at bit n + 3.
constexpr std::uint32_t kDirectionDown = 0x1, kDirectionLeft = 0x2, kDirectionRight = 0x4, kDirectionUp = 0x8;
constexpr int kMaxButtons = 28;  // the last one at bit 31
constexpr std::uint32_t buttonBit(int button) { return std::uint32_t{1} << (button + 3); }

// A stick counts as pushed past 35% of its travel, so that a worn stick
// resting off centre does not walk on its own.
constexpr int kStickDeadZone = 32767 * 35 / 100;

std::uint32_t hatDirection(Uint8 hat);
std::uint32_t stickDirection(int x, int y);
// The game-controller button that is button n (1 first: A, B, X, Y, the
// shoulders, Back, Start, the stick presses, ...), or
// SDL_CONTROLLER_BUTTON_INVALID beyond the ones a controller has.
SDL_GameControllerButton controllerButton(int button);

class Joypads {
public:
    static constexpr int kMaxPads = 4;

    // Starts SDL's pad support and opens the pads plugged in already; false,
    // with SDL's reason in error, when there is none.
    bool start(std::string& error);
    // Closes every pad and stops SDL's pad support.
    void stop();
    // Opens the joysticks that are not open yet, while a number is free.
    void openNew();
    void handleEvent(const SDL_Event& event);
    // Around each update's events, for every pad (TapLatch).
    void startUpdate();
    void endUpdate();

    int count() const;
    // The state bits of pad 1..4, with the buttons and directions tapped
    // since the last update; 0 for a pad that is not connected.
    std::uint32_t state(int pad) const;
    // Power in thousandths (-1 keeps the pad's current power); a negative
    // duration lasts until stopped, 0 stops.
    void rumble(int pad, int power, int durationMs);
    void stopRumble(int pad);

    // Null when the pad is not connected; controller() is null too for pads
    // that SDL knows only as joysticks.
    SDL_Joystick* joystick(int pad) const;
    SDL_GameController* controller(int pad) const;

private:
    struct Pad {
        SDL_Joystick* joystick = nullptr;
        SDL_GameController* controller = nullptr;  // owns joystick when set
        SDL_JoystickID id = -1;
        int power = 0;  // thousandths
        TapLatch<std::uint32_t> taps;

        bool is(SDL_JoystickID other) const { return joystick && id == other; }
    };

    Pad* find(int pad);
    const Pad* find(int pad) const;
    // The connected pad with that instance id, if it is (controller) or is
    // not (joystick) a game controller.
    Pad* findOpened(SDL_JoystickID id, bool controller);
    bool isOpen(SDL_JoystickID id) const;
    void close(SDL_JoystickID id);

    std::array<Pad, kMaxPads> pads_;
};

}  // namespace tovra::platform::input
