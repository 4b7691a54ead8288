#include "platform/input/mouse.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/compositor/back_buffer.h"
#include "platform/video/sdl/window.h"

namespace tovra::platform::input {

namespace {

int scaled(int value, int numerator, int denominator) {
    return static_cast<int>(std::int64_t{value} * numerator / denominator);
}

// SDL's events count in window coordinates, the viewport in drawable
// pixels; the two differ on high-density displays. Headless there is no
// window and the two are the same.
Point windowSize(const Viewport& viewport) {
    Point size{viewport.windowWidth, viewport.windowHeight};
    if (SDL_Window* shown = sdlWindow()) SDL_GetWindowSize(shown, &size.x, &size.y);
    return size;
}

Point pointsToPixels(Point point, const Viewport& viewport) {
    const Point size = windowSize(viewport);
    if (size.x <= 0 || size.y <= 0) return point;
    return {scaled(point.x, viewport.windowWidth, size.x), scaled(point.y, viewport.windowHeight, size.y)};
}

Point pixelsToPoints(Point pixel, const Viewport& viewport) {
    const Point size = windowSize(viewport);
    if (viewport.windowWidth <= 0 || viewport.windowHeight <= 0) return pixel;
    return {scaled(pixel.x, size.x, viewport.windowWidth), scaled(pixel.y, size.y, viewport.windowHeight)};
}

}  // namespace

Point windowToScreen(const Viewport& viewport, int screenWidth, int screenHeight, Point pixel) {
    if (viewport.width <= 0 || viewport.height <= 0) return {};
    const int x = std::clamp(pixel.x - viewport.x, 0, viewport.width - 1);
    const int y = std::clamp(pixel.y - viewport.y, 0, viewport.height - 1);
    return {scaled(x, screenWidth, viewport.width), scaled(y, screenHeight, viewport.height)};
}

Point screenToWindow(const Viewport& viewport, int screenWidth, int screenHeight, Point screen) {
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

Mouse& mouse() {
    static Mouse instance;
    return instance;
}

Point pointerOnScreen() {
    const Viewport viewport = currentViewport();
    const BackBuffer& screen = backBuffer();
    return windowToScreen(viewport, screen.width(), screen.height(), pointsToPixels(mouse().position(), viewport));
}

void movePointerTo(Point screen) {
    const Viewport viewport = currentViewport();
    if (viewport.width <= 0 || viewport.height <= 0) return;
    const BackBuffer& buffer = backBuffer();
    const Point point = pixelsToPoints(screenToWindow(viewport, buffer.width(), buffer.height(), screen), viewport);
    // The warp's own motion event arrives later (or never, headless); the
    // pointer is there from now on.
    mouse().setPosition(point);
    if (SDL_Window* shown = sdlWindow()) SDL_WarpMouseInWindow(shown, point.x, point.y);
}

void showCursor(bool visible) {
    mouse().setCursorVisible(visible);
    applyCursorVisibility();
}

void applyCursorVisibility() {
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_ShowCursor(mouse().cursorVisible() ? SDL_ENABLE : SDL_DISABLE);
}

}  // namespace tovra::platform::input
