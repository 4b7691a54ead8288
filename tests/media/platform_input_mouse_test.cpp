// The mouse beneath the exports: window pixels to screen pixels through the
// letterboxed viewport and back, the buttons and the wheel's notches.
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/input/mouse.h"
#include "platform/input/sdl/events.h"
#include "platform/video/viewport.h"

namespace input = tovra::platform::input;
using tovra::platform::video::fitViewport;
using tovra::platform::video::Viewport;

namespace {

constexpr int kScreenWidth = 800, kScreenHeight = 600;

// The viewport of the 800x600 screen in a window of this size. In a 1000x600 window the scale is 1
// and the 200 spare pixels make bars of 100 on the left and right.
Viewport windowOf(int width, int height) { return fitViewport(width, height, kScreenWidth, kScreenHeight); }

struct PointCase {
    const char* what;
    int windowWidth, windowHeight;
    input::Point pixel, screen;
};

// The bar's width is taken off, the rest is divided by the scale and clamped to the screen. At
// 1000x600, x 500 gives 400, 50 gives -50 and so 0, and 950 gives 850 and so 799. At 1600x1200,
// pixel 1 is halved and cut to 0.
constexpr PointCase kPointCases[] = {
    {"unscaled, top left", 800, 600, {0, 0}, {0, 0}},
    {"unscaled, bottom right", 800, 600, {799, 599}, {799, 599}},
    {"twice the size, centre", 1600, 1200, {800, 600}, {400, 300}},
    {"twice the size, bottom right", 1600, 1200, {1599, 1199}, {799, 599}},
    {"twice the size, pixel 1 is still screen 0", 1600, 1200, {1, 1}, {0, 0}},
    {"half the size, centre", 400, 300, {200, 150}, {400, 300}},
    {"bars left and right, centre", 1000, 600, {500, 300}, {400, 300}},
    {"over the left bar", 1000, 600, {50, 300}, {0, 300}},
    {"over the right bar", 1000, 600, {950, 10}, {799, 10}},
    {"first pixel beside the left bar", 1000, 600, {100, 0}, {0, 0}},
    {"bars above and below, over the top bar", 800, 800, {400, 20}, {400, 0}},
    {"bars above and below, over the bottom bar", 800, 800, {400, 790}, {400, 599}},
    {"outside the window altogether", 1600, 1200, {-30, 5000}, {0, 599}},
};

TEST(PointerConversion, WindowPixelsLandOnScreenPixels) {
    for (const PointCase& point : kPointCases) {
        SCOPED_TRACE(point.what);
        const input::Point screen = input::windowToScreen(windowOf(point.windowWidth, point.windowHeight), kScreenWidth,
                                                          kScreenHeight, point.pixel);
        EXPECT_EQ(screen.x, point.screen.x);
        EXPECT_EQ(screen.y, point.screen.y);
    }
}

TEST(PointerConversion, AnEmptyViewportGivesTheOrigin) {
    // The pixel lies well inside the screen, so the origin can't come from clamping it.
    const input::Point screen = input::windowToScreen(Viewport{}, kScreenWidth, kScreenHeight, {120, 40});
    EXPECT_EQ(screen.x, 0);
    EXPECT_EQ(screen.y, 0);
}

// Moving the pointer to a screen pixel and reading it back gives that pixel
// at every scale of the screen or larger, letterboxed or not.
TEST(PointerConversion, MovingThePointerReadsBackTheSamePixel) {
    // 1366x768 brings a fractional scale, 1.28, where rounding could land on a neighbouring pixel.
    // Windows smaller than the screen are left out, as several screen pixels then share one window
    // pixel and can't all be read back.
    const Viewport windows[] = {windowOf(800, 600), windowOf(1600, 1200), windowOf(1200, 900), windowOf(1366, 768),
                                windowOf(1000, 1000)};
    for (const Viewport& viewport : windows) {
        SCOPED_TRACE(std::to_string(viewport.windowWidth) + "x" + std::to_string(viewport.windowHeight));
        for (int x = 0; x < kScreenWidth; ++x) {
            // Walks the diagonal from (0, 0) to (799, 599). As y grows more slowly than x, every
            // column and every row is visited in 800 steps.
            const int y = x * (kScreenHeight - 1) / (kScreenWidth - 1);
            const input::Point pixel = input::screenToWindow(viewport, kScreenWidth, kScreenHeight, {x, y});
            const input::Point back = input::windowToScreen(viewport, kScreenWidth, kScreenHeight, pixel);
            ASSERT_EQ(back.x, x);
            ASSERT_EQ(back.y, y);
        }
    }
}

TEST(PointerConversion, MovingThePointerClampsToTheScreen) {
    const Viewport viewport = windowOf(1000, 600);
    // Both points lie outside the screen, one on two sides and one just a row below it, and must
    // end on the same window pixel of the bottom left corner.
    const input::Point clamped = input::screenToWindow(viewport, kScreenWidth, kScreenHeight, {-5, 9999});
    const input::Point edge = input::screenToWindow(viewport, kScreenWidth, kScreenHeight, {0, kScreenHeight});
    EXPECT_EQ(clamped.x, edge.x);
    EXPECT_EQ(clamped.y, edge.y);
    EXPECT_EQ(edge.x, 100);  // beside the left bar, not on it
}

class MouseEvents : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so no held button or wheel remainder passes
    // from one to the next.
    input::Mouse mouse;

    // A button event as the one event of an update.
    void button(Uint8 button, bool down) {
        SDL_Event event{};
        event.button.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.button = button;
        // The press carries its own position, and the mouse must take it from there, as no motion
        // event is sent.
        event.button.x = 10;
        event.button.y = 20;
        mouse.taps().startUpdate();
        input::sdl::handleMouseEvent(mouse, event);
        mouse.taps().endUpdate();
    }

    void wheel(float notches, Uint32 direction = SDL_MOUSEWHEEL_NORMAL) {
        SDL_Event event{};
        event.wheel.type = SDL_MOUSEWHEEL;
        // The cast drops the fraction, so 0.5 becomes 0 here and survives only in preciseY. The
        // tests of partial notches depend on the latter being read.
        event.wheel.y = static_cast<Sint32>(notches);
        event.wheel.preciseY = notches;
        event.wheel.direction = direction;
        input::sdl::handleMouseEvent(mouse, event);
    }
};

TEST_F(MouseEvents, ButtonsAreBitsZeroToTwo) {
    button(SDL_BUTTON_RIGHT, true);
    EXPECT_EQ(mouse.buttons(), input::Mouse::kRight);
    button(SDL_BUTTON_LEFT, true);
    button(SDL_BUTTON_MIDDLE, true);
    button(SDL_BUTTON_X1, true);  // no bit of its own
    EXPECT_EQ(mouse.buttons(), 0b111);
    button(SDL_BUTTON_RIGHT, false);
    EXPECT_EQ(mouse.buttons(), input::Mouse::kLeft | input::Mouse::kMiddle);
    EXPECT_EQ(mouse.position().x, 10);
    EXPECT_EQ(mouse.position().y, 20);
}

TEST_F(MouseEvents, OneNotchReadsOnceThenNothing) {
    wheel(1);
    EXPECT_EQ(mouse.takeWheelNotches(), 1);
    EXPECT_EQ(mouse.takeWheelNotches(), 0);
}

TEST_F(MouseEvents, FractionsOfANotchCarryOver) {
    // 0.5 gives no whole notch and stays. With 0.75 it makes 1.25, of which 1 is taken, and the
    // 0.25 left makes exactly 1 with the next 0.75. These fractions are exact in a float, so no
    // rounding blurs the result.
    wheel(0.5f);
    EXPECT_EQ(mouse.takeWheelNotches(), 0);
    wheel(0.75f);
    EXPECT_EQ(mouse.takeWheelNotches(), 1);  // 1.25: the quarter stays
    wheel(0.75f);
    EXPECT_EQ(mouse.takeWheelNotches(), 1);
    EXPECT_EQ(mouse.takeWheelNotches(), 0);
}

TEST_F(MouseEvents, TurningTowardsTheUserCountsDownAndCancelsARemainder) {
    // Whole notches are cut towards zero: -2.5 gives -2 and leaves -0.5, where rounding down would
    // give -3.
    wheel(-2.5f);
    EXPECT_EQ(mouse.takeWheelNotches(), -2);
    wheel(0.5f);  // cancels the half notch left over
    EXPECT_EQ(mouse.takeWheelNotches(), 0);
    wheel(0.5f);
    wheel(0.5f);
    EXPECT_EQ(mouse.takeWheelNotches(), 1);
}

TEST_F(MouseEvents, AFlippedWheelCountsTheOtherWay) {
    // SDL marks a wheel whose values are reversed with this direction, so the 3 is negated before
    // it is counted.
    wheel(3, SDL_MOUSEWHEEL_FLIPPED);
    EXPECT_EQ(mouse.takeWheelNotches(), -3);
}

}  // namespace
