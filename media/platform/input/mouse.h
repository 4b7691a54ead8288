// The mouse: pointer, buttons and wheel, kept from the events of the pump,
// and the conversion between the window's pixels and the screen's.
#pragma once

#include "platform/input/tap_latch.h"
#include "platform/video/presenter.h"
#include "platform/video/viewport.h"

namespace tovra::platform::input {

struct Point {
    int x = 0, y = 0;
};

// The screen pixel under a drawable pixel of the window: the letterbox
// taken off and the scale divided out. Positions over the bars are clamped
// to the nearest edge of the screen; (0, 0) when the viewport is empty.
Point windowToScreen(const video::Viewport& viewport, int screenWidth, int screenHeight, Point pixel);
// A drawable pixel of the window on that screen pixel, the screen position
// first clamped to 0..screenWidth and 0..screenHeight.
Point screenToWindow(const video::Viewport& viewport, int screenWidth, int screenHeight, Point screen);

class Mouse {
public:
    static constexpr int kLeft = 1 << 0, kRight = 1 << 1, kMiddle = 1 << 2;
    static constexpr int kUnitsPerNotch = 120;

    void reset();

    // In window coordinates, as the events give them.
    Point position() const { return position_; }
    void setPosition(Point position) { position_ = position; }
    // Those down or tapped.
    int buttons() const { return buttons_ | taps_.latched(); }
    // Presses or lets go of buttons (kLeft, ...; 0 changes nothing).
    void setButton(int button, bool down);
    // Positive away from the user.
    void turnWheel(double notches);
    // Whole notches since the last call, positive away from the user; what
    // is left below one notch stays for the next call.
    int takeWheelNotches();

    bool cursorVisible() const { return cursorVisible_; }
    void setCursorVisible(bool visible) { cursorVisible_ = visible; }
    TapLatch<int>& taps() { return taps_; }

private:
    Point position_;
    int buttons_ = 0;
    TapLatch<int> taps_;
    long long wheelUnits_ = 0;
    bool cursorVisible_ = true;
};

// The size of the screen the program draws: the back buffer's.
struct ScreenSize {
    int width = 0, height = 0;
};

// The pointer on the screen's pixel grid, through the window's viewport;
// (0, 0) without a window.
Point pointerOnScreen(const Mouse& mouse, const video::Presenter* window, ScreenSize screen);
// Moves the pointer to a screen position (clamped); the window system's
// pointer follows. Nothing without a window.
void movePointerTo(Mouse& mouse, video::Presenter* window, ScreenSize screen, Point to);

}  // namespace tovra::platform::input
