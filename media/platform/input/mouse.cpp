#include "platform/input/mouse.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace tovra::platform::input {

namespace {

int scaled(int value, int numerator, int denominator) {
    return static_cast<int>(std::int64_t{value} * numerator / denominator);
}

// Pointer events count in the window's pointer units, the viewport in
// drawable pixels; the two differ on high-density displays.
Point pointerSpace(const video::Presenter& window) {
    Point size;
    window.pointerSpace(size.x, size.y);
    return size;
}

Point pointsToPixels(Point point, const video::Viewport& viewport, Point space) {
    if (space.x <= 0 || space.y <= 0) return point;
    return {scaled(point.x, viewport.windowWidth, space.x), scaled(point.y, viewport.windowHeight, space.y)};
}

Point pixelsToPoints(Point pixel, const video::Viewport& viewport, Point space) {
    if (viewport.windowWidth <= 0 || viewport.windowHeight <= 0) return pixel;
    return {scaled(pixel.x, space.x, viewport.windowWidth), scaled(pixel.y, space.y, viewport.windowHeight)};
}

}  // namespace

Point windowToScreen(const video::Viewport& viewport, int screenWidth, int screenHeight, Point pixel) {
    if (viewport.width <= 0 || viewport.height <= 0) return {};
    const int x = std::clamp(pixel.x - viewport.x, 0, viewport.width - 1);
    const int y = std::clamp(pixel.y - viewport.y, 0, viewport.height - 1);
    return {scaled(x, screenWidth, viewport.width), scaled(y, screenHeight, viewport.height)};
}

Point screenToWindow(const video::Viewport& viewport, int screenWidth, int screenHeight, Point screen) {
    if (screenWidth <= 0 || screenHeight <= 0) return {viewport.x, viewport.y};
    // The first window pixel that lies on the screen pixel (rounding up), so
    // that the way back lands on the same pixel at any scale of 1 or more.
    const auto first = [](int value, int windowSide, int screenSide) {
        return static_cast<int>((std::int64_t{value} * windowSide + screenSide - 1) / screenSide);
    };
    const int x = std::clamp(screen.x, 0, screenWidth);
    const int y = std::clamp(screen.y, 0, screenHeight);
    return {viewport.x + first(x, viewport.width, screenWidth), viewport.y + first(y, viewport.height, screenHeight)};
}

void Mouse::setButton(int button, bool down) {
    buttons_ = down ? buttons_ | button : buttons_ & ~button;
    if (down) taps_.press(button);
}

void Mouse::turnWheel(double notches) { wheelUnits_ += std::lround(notches * kUnitsPerNotch); }

void Mouse::reset() { *this = Mouse{}; }

int Mouse::takeWheelNotches() {
    const long long notches = wheelUnits_ / kUnitsPerNotch;
    wheelUnits_ -= notches * kUnitsPerNotch;
    return static_cast<int>(notches);
}

Point pointerOnScreen(const Mouse& mouse, const video::Presenter* window, ScreenSize screen) {
    if (!window) return windowToScreen({}, screen.width, screen.height, {});
    const video::Viewport viewport = window->viewport();
    return windowToScreen(viewport, screen.width, screen.height,
                          pointsToPixels(mouse.position(), viewport, pointerSpace(*window)));
}

void movePointerTo(Mouse& mouse, video::Presenter* window, ScreenSize screen, Point to) {
    if (!window) return;
    const video::Viewport viewport = window->viewport();
    if (viewport.width <= 0 || viewport.height <= 0) return;
    const Point point =
        pixelsToPoints(screenToWindow(viewport, screen.width, screen.height, to), viewport, pointerSpace(*window));
    // The warp's own motion event arrives later (or never, headless); the
    // pointer is there from now on.
    mouse.setPosition(point);
    window->warpPointer(point.x, point.y);
}

}  // namespace tovra::platform::input
