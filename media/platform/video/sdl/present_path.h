// The two ways the window presenter puts frames into its window: as a
// texture through SDL's renderer (on the GPU where there is one), or
// converted and scaled by pixman into the window's own surface, which SDL's
// X11 driver sends through shared memory (where GL would only rasterise in
// software). Both scale the back buffer with its aspect ratio kept and the
// bands beside it black, and show only the rows they are given.
#pragma once

#include <SDL.h>

#include <memory>
#include <span>
#include <string>

#include "platform/compositor/back_buffer.h"

namespace tovra::platform::video::sdl {

class PresentPath {
public:
    virtual ~PresentPath() = default;

    // The window's drawable size in pixels.
    virtual void outputSize(int& width, int& height) const = 0;
    // Shows the given rows of the frame where they land in the window, or
    // when whole every row and the bands beside them. False when nothing
    // could be shown.
    virtual bool show(const compositor::BackBuffer& frame, std::span<const compositor::RowSpan> rows, bool whole) = 0;
    // Makes anew what a lost display device took with it. False, with the
    // reason in error, on failure.
    virtual bool reset(std::string& error) = 0;
    // For the log: the path and what it runs on.
    virtual std::string describe() const = 0;
};

// Null, with the reason in error, when SDL has no renderer or texture for
// the window. softwareRasteriser is left empty when the renderer draws on
// a GPU; else it says what draws instead: SDL's own software renderer, or a
// GL driver that rasterises on the CPU (llvmpipe, softpipe, swrast), by the
// renderer string GL gives.
std::unique_ptr<PresentPath> makeTexturePath(SDL_Window* window, int bufferWidth, int bufferHeight,
                                             std::string& softwareRasteriser, std::string& error);
// Null, with the reason in error, when the window has no surface of a
// format pixman writes, or pixman cannot read a back buffer of that size.
std::unique_ptr<PresentPath> makeSurfacePath(SDL_Window* window, int bufferWidth, int bufferHeight, std::string& error);

}  // namespace tovra::platform::video::sdl
