// What shows the finished frames: a real window, or the headless stand-in.
// This is the one place that decides whether frames are presented and
// paced; everything above it runs the same way with or without a screen.
#pragma once

#include <memory>
#include <string>

#include "platform/platform.h"
#include "platform/video/viewport.h"

namespace tovra::platform {

class BackBuffer;

class Presenter {
public:
    virtual ~Presenter() = default;

    virtual void setTitle(const std::string& utf8) = 0;
    virtual void setVisible(bool visible) = 0;
    virtual void resize(int width, int height) = 0;
    virtual Viewport viewport() const = 0;
    // Shows the frame and waits for its turn. False when it could not be shown.
    virtual bool present(const BackBuffer& frame) = 0;
    // Recreates what a lost display device took with it. False on failure.
    virtual bool resetDevice() = 0;
    // A line for the log: driver and renderer.
    virtual std::string describe() const = 0;
};

// Null, with the reason in error, when SDL cannot make the window.
std::unique_ptr<Presenter> makeWindowPresenter(const WindowSettings& settings, std::string& error);
std::unique_ptr<Presenter> makeHeadlessPresenter(const WindowSettings& settings);

// The presenter of the running platform: set by start, reset by shutdown,
// null in between.
std::unique_ptr<Presenter>& presenter();

}  // namespace tovra::platform
