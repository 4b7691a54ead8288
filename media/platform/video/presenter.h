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
    // Shows what changed in the frame since the last one shown (all of it
    // after the window was exposed, resized, moved to another screen or its
    // device rebuilt) and waits for its turn; a frame without changes is
    // not shown at all. False when it could not be shown.
    virtual bool present(BackBuffer& frame) = 0;
    // Recreates what a lost display device took with it. False on failure.
    virtual bool resetDevice() = 0;
    // A line for the log: driver and renderer.
    virtual std::string describe() const = 0;
    // The window can show nothing more: another program destroyed it, or
    // its display is lost.
    virtual bool windowGone() const = 0;
    // The display is gone for good; nothing may speak to it again.
    virtual bool displayLost() const = 0;
};

// How a window shows its frames (TOVRA_MEDIA_RENDERER): through the
// window's own surface in software, as a texture through SDL's renderer
// (the GPU), or whichever suits the machine: software where there is no
// GPU or the renderer rasterises on the CPU anyway.
enum class RendererChoice { automatic, software, gpu };

// Null, with the reason in error, when SDL cannot make the window or show
// frames on it the way chosen.
std::unique_ptr<Presenter> makeWindowPresenter(const WindowSettings& settings, RendererChoice renderer,
                                               std::string& error);
std::unique_ptr<Presenter> makeHeadlessPresenter(const WindowSettings& settings);

// The presenter of the running platform: set by start, reset by shutdown,
// null in between.
std::unique_ptr<Presenter>& presenter();

}  // namespace tovra::platform
