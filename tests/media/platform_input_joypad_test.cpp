// The joypads beneath the exports, driven by SDL's virtual joysticks: they
// take the same way through SDL as plugged pads (hot-plug events, state
// updates, mappings, rumble).
#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "platform/input/devices.h"
#include "platform/input/sdl/events.h"

namespace input = tovra::platform::input;

namespace {

// Button n is 1 << (n + 3), so button 1 is 1 << 4 = 0x10 and button 5 is 1 << 8 = 0x100. The four
// bits below are the directions.
constexpr std::uint32_t kButton1 = 0x10, kButton2 = 0x20, kButton5 = 0x100;

// The last strengths a pad was sent. The call count tells a pad that was never addressed from one
// that was sent 0.
struct Motors {
    Uint16 low = 0, high = 0;
    int calls = 0;
};

// SDL hands back the userdata of the pad's description, here the test's Motors; returning 0
// reports success.
int SDLCALL recordRumble(void* userdata, Uint16 low, Uint16 high) {
    auto* motors = static_cast<Motors*>(userdata);
    motors->low = low;
    motors->high = high;
    ++motors->calls;
    return 0;
}

class Joypads : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(devices.start(), 0) << SDL_GetError(); }

    // Detaching a device shifts the later indices down, so the loop runs from the last one to skip
    // none. The removals are pumped while the devices still run, before stop().
    void TearDown() override {
        for (int device = SDL_NumJoysticks() - 1; device >= 0; --device) {
            if (SDL_JoystickIsVirtual(device)) SDL_JoystickDetachVirtual(device);
        }
        pump();
        devices.stop();
    }

    // What the platform's update does with SDL's events.
    void pump() {
        devices.startUpdate();
        // Polling also makes SDL update its joysticks. A virtual button, hat or axis that a test
        // sets is only picked up here, so each test pumps between setting a value and reading the
        // state.
        SDL_Event event;
        while (SDL_PollEvent(&event)) input::sdl::handleEvent(devices, event);
        devices.endUpdate();
    }

    // A plain joystick: two axes, one hat, twenty buttons.
    SDL_JoystickID plug(Motors* motors = nullptr) {
        SDL_VirtualJoystickDesc pad{};
        // SDL refuses a virtual joystick whose description doesn't carry this version.
        pad.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        // SDL makes up a controller mapping only for virtual pads of the game controller type, so
        // this one is read as a bare joystick.
        pad.type = SDL_JOYSTICK_TYPE_UNKNOWN;
        pad.naxes = 2;
        pad.nhats = 1;
        pad.nbuttons = 20;
        pad.userdata = motors;
        pad.Rumble = motors ? recordRumble : nullptr;
        return attach(pad);
    }

    // A pad that SDL maps as a game controller.
    SDL_JoystickID plugController() {
        SDL_VirtualJoystickDesc pad{};
        pad.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        pad.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        pad.naxes = SDL_CONTROLLER_AXIS_MAX;
        pad.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        return attach(pad);
    }

    // A device index holds only until the device list changes, while the instance id stays with
    // the pad as long as it is attached, so the id is fetched at once and returned. The pump
    // delivers SDL's added event, on which the pad gets opened; without it stick() would find
    // nothing.
    SDL_JoystickID attach(const SDL_VirtualJoystickDesc& pad) {
        const int device = SDL_JoystickAttachVirtualEx(&pad);
        EXPECT_GE(device, 0) << SDL_GetError();
        const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(device);
        pump();
        return id;
    }

    // Looks up the pad's present index by its instance id, as earlier removals may have moved it,
    // then pumps so that the removal reaches the devices.
    void unplug(SDL_JoystickID id) {
        for (int device = 0; device < SDL_NumJoysticks(); ++device) {
            if (SDL_JoystickGetDeviceInstanceID(device) == id) SDL_JoystickDetachVirtual(device);
        }
        pump();
    }

    // SDL finds only opened joysticks this way, so null means that the pad is not open. The test
    // with five pads relies on this.
    static SDL_Joystick* stick(SDL_JoystickID id) { return SDL_JoystickFromInstanceID(id); }

    input::Joypads& pads() { return devices.joypads; }

    input::Devices devices;
};

TEST_F(Joypads, NoneConnectedReadsZero) {
    EXPECT_EQ(pads().count(), 0);
    // Pads are numbered from 1 to 4; 0 and 5 lie just outside and must read zero too.
    for (int pad = 0; pad <= 5; ++pad) EXPECT_EQ(pads().state(pad), 0u) << "pad " << pad;
}

TEST_F(Joypads, PadsAreNumberedInTheOrderTheyWereConnected) {
    const SDL_JoystickID first = plug();
    const SDL_JoystickID second = plug();
    EXPECT_EQ(pads().count(), 2);
    // The second pad is pressed first, so numbers given by order of use instead of order of
    // connection would fail. SDL's button index 0 is button 1.
    SDL_JoystickSetVirtualButton(stick(second), 0, SDL_PRESSED);
    SDL_JoystickSetVirtualButton(stick(first), 1, SDL_PRESSED);
    pump();
    EXPECT_EQ(pads().state(1), kButton2);
    EXPECT_EQ(pads().state(2), kButton1);
}

// Each pad holds the button of its place in the connection order, so that
// the number it reads under shows which pad it is.
TEST_F(Joypads, WhenAPadGoesAwayTheLaterOnesMoveUpAndTheLastNumberReadsZero) {
    std::vector<SDL_JoystickID> plugged;
    for (int pad = 0; pad < 3; ++pad) {
        plugged.push_back(plug());
        SDL_JoystickSetVirtualButton(stick(plugged.back()), pad, SDL_PRESSED);
    }
    pump();
    // The three pads hold 0x10, 0x20 and 0x40. With the first gone, 0x20 must read under number 1
    // and 0x40 under number 2.
    unplug(plugged[0]);
    EXPECT_EQ(pads().count(), 2);
    EXPECT_EQ(pads().state(1), kButton2);
    EXPECT_EQ(pads().state(2), kButton1 << 2);
    EXPECT_EQ(pads().state(3), 0u);
    // A new pad comes after the ones already there.
    const SDL_JoystickID fourth = plug();
    SDL_JoystickSetVirtualButton(stick(fourth), 4, SDL_PRESSED);
    pump();
    EXPECT_EQ(pads().count(), 3);
    EXPECT_EQ(pads().state(3), kButton5);
    unplug(fourth);
    EXPECT_EQ(pads().state(3), 0u);
    EXPECT_EQ(pads().state(1), kButton2);
}

TEST_F(Joypads, AFifthPadWaitsForAFreeNumber) {
    std::vector<SDL_JoystickID> plugged;
    for (int pad = 0; pad < 5; ++pad) plugged.push_back(plug());
    EXPECT_EQ(pads().count(), 4);
    EXPECT_EQ(stick(plugged[4]), nullptr) << "the fifth pad was opened";
    // Frees number 2: the pads at 3 and 4 move up to 2 and 3, and the waiting fifth pad is opened
    // as number 4 without being plugged in again.
    unplug(plugged[1]);
    EXPECT_EQ(pads().count(), 4);
    ASSERT_NE(stick(plugged[4]), nullptr);
    SDL_JoystickSetVirtualButton(stick(plugged[4]), 0, SDL_PRESSED);
    pump();
    EXPECT_EQ(pads().state(4), kButton1);
}

TEST_F(Joypads, PadsPluggedBeforeStartAreReadAtOnceAndOpenedOnce) {
    // Stops what SetUp started, so that the pad can be attached before the devices start.
    devices.stop();
    // SDL counts the starts of a subsystem. This one lets the test attach a pad while the devices
    // are stopped and keeps that pad alive until start() has run.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0);
    SDL_VirtualJoystickDesc pad{};
    pad.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    pad.nbuttons = 4;
    ASSERT_GE(SDL_JoystickAttachVirtualEx(&pad), 0);
    ASSERT_EQ(devices.start(), 0);
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);  // the platform holds its own
    // Nothing has been pumped since start(), so the pad must have been found by start() itself.
    // The added event still queued must then not count it twice.
    EXPECT_EQ(pads().count(), 1);
    pump();  // SDL's added event for it
    EXPECT_EQ(pads().count(), 1);
}

struct DirectionCase {
    const char* what;
    Uint8 hat;
    Sint16 x, y;
    std::uint32_t bits;
};

constexpr std::uint32_t kDown = 1, kLeft = 2, kRight = 4, kUp = 8;

// The dead zone's edge still counts as rest: a value equal to it gives 0, one more gives a
// direction. Positive y is down. -32768 is worth a case because its negation doesn't fit in a
// Sint16.
constexpr DirectionCase kDirectionCases[] = {
    {"centred", SDL_HAT_CENTERED, 0, 0, 0},
    {"hat up", SDL_HAT_UP, 0, 0, kUp},
    {"hat down and left", SDL_HAT_LEFTDOWN, 0, 0, kDown | kLeft},
    {"hat right and up", SDL_HAT_RIGHTUP, 0, 0, kRight | kUp},
    {"stick resting off centre, inside the dead zone", SDL_HAT_CENTERED, input::kStickDeadZone, -input::kStickDeadZone,
     0},
    {"stick just past the dead zone", SDL_HAT_CENTERED, input::kStickDeadZone + 1, 0, kRight},
    {"stick fully up and left", SDL_HAT_CENTERED, -32768, -32768, kLeft | kUp},
    {"stick fully down", SDL_HAT_CENTERED, 0, 32767, kDown},
    {"hat and stick together", SDL_HAT_LEFT, 0, 32767, kLeft | kDown},
};

TEST_F(Joypads, DirectionsComeFromTheHatAndTheStickPastItsDeadZone) {
    const SDL_JoystickID id = plug();
    // All cases run on one pad, so each sets the hat and both axes, leaving nothing over from the
    // case before.
    for (const DirectionCase& direction : kDirectionCases) {
        SCOPED_TRACE(direction.what);
        SDL_JoystickSetVirtualHat(stick(id), 0, direction.hat);
        SDL_JoystickSetVirtualAxis(stick(id), 0, direction.x);
        SDL_JoystickSetVirtualAxis(stick(id), 1, direction.y);
        pump();
        EXPECT_EQ(pads().state(1), direction.bits);
    }
}

TEST_F(Joypads, ButtonNIsBitNPlusThree) {
    const SDL_JoystickID id = plug();
    for (int button = 1; button <= 20; ++button) {
        // Buttons count from 1 here and from 0 in SDL. Button 20 is SDL's index 19 and reads as
        // bit 23.
        SDL_JoystickSetVirtualButton(stick(id), button - 1, SDL_PRESSED);
        pump();
        EXPECT_EQ(pads().state(1), std::uint32_t{1} << (button + 3)) << "button " << button;
        // Not pumped here: the release arrives with the next button's press, and the exact
        // comparison there shows that the old bit is gone.
        SDL_JoystickSetVirtualButton(stick(id), button - 1, SDL_RELEASED);
    }
    pump();
    EXPECT_EQ(pads().state(1), 0u);
}

TEST_F(Joypads, ControllersAreReadThroughTheirMapping) {
    const SDL_JoystickID id = plugController();
    ASSERT_NE(pads().controller(1), nullptr);
    SDL_GameController* controller = pads().controller(1);
    // Asks SDL which joystick button the mapping ties to a controller button, so the test assumes
    // no layout. A failed ASSERT leaves only this lambda, not the test.
    const auto press = [&](SDL_GameControllerButton button, bool down) {
        const SDL_GameControllerButtonBind bind = SDL_GameControllerGetBindForButton(controller, button);
        ASSERT_EQ(bind.bindType, SDL_CONTROLLER_BINDTYPE_BUTTON);
        SDL_JoystickSetVirtualButton(stick(id), bind.value.button, down ? SDL_PRESSED : SDL_RELEASED);
    };
    press(SDL_CONTROLLER_BUTTON_A, true);
    press(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true);
    press(SDL_CONTROLLER_BUTTON_DPAD_UP, true);
    pump();
    // A reads as button 1, the left shoulder as button 5 and the pad's up as a direction: 0x10 |
    // 0x100 | 8 = 0x118.
    EXPECT_EQ(pads().state(1), kButton1 | kButton5 | kUp);
    press(SDL_CONTROLLER_BUTTON_A, false);
    press(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, false);
    press(SDL_CONTROLLER_BUTTON_DPAD_UP, false);
    press(SDL_CONTROLLER_BUTTON_B, true);
    const SDL_GameControllerButtonBind leftY = SDL_GameControllerGetBindForAxis(controller, SDL_CONTROLLER_AXIS_LEFTY);
    ASSERT_EQ(leftY.bindType, SDL_CONTROLLER_BINDTYPE_AXIS);
    SDL_JoystickSetVirtualAxis(stick(id), leftY.value.axis, 32767);
    pump();
    EXPECT_EQ(pads().state(1), kButton2 | kDown);
}

TEST_F(Joypads, RumblePowerIsInThousandthsAndMinusOneKeepsIt) {
    Motors motors;
    plug(&motors);
    pads().rumble(1, 500, 1000);
    // 500 thousandths of 0xFFFF are 32767.5, cut to 0x7FFF, and both motors get the same strength.
    EXPECT_EQ(motors.low, 0x7FFF);
    EXPECT_EQ(motors.high, 0x7FFF);
    pads().rumble(1, 1000, 1000);
    EXPECT_EQ(motors.low, 0xFFFF);
    pads().rumble(1, -1, 1000);
    EXPECT_EQ(motors.low, 0xFFFF);
    pads().rumble(1, 250, 0);  // no time at all: nothing shakes
    EXPECT_EQ(motors.low, 0);
    pads().rumble(1, 5000, 1000);  // beyond full power
    EXPECT_EQ(motors.low, 0xFFFF);
    pads().stopRumble(1);
    EXPECT_EQ(motors.low, 0);
    EXPECT_EQ(motors.high, 0);
    pads().rumble(1, -1, 1000);  // a stopped pad's power is 0
    EXPECT_EQ(motors.low, 0);
}

TEST_F(Joypads, RumbleOnAnAbsentPadDoesNothing) {
    Motors motors;
    plug(&motors);
    pads().rumble(2, 800, 1000);
    pads().stopRumble(0);
    // The plugged pad is number 1, so neither call may reach it. The count proves that, where a
    // strength of 0 could also come from a stop.
    EXPECT_EQ(motors.calls, 0);
}

}  // namespace
