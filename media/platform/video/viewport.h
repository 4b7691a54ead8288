// Where the back buffer lands inside the window: scaled with its aspect
// ratio kept, letterboxed. The input family converts pointer positions with it.
#pragma once

namespace tovra::platform {

struct Viewport {
    int windowWidth = 0, windowHeight = 0;    // window's drawable size in pixels
    int x = 0, y = 0, width = 0, height = 0;  // back buffer's rectangle inside it
};

// The viewport of the running window (headless: of the window it stands
// for, which starts at the back buffer's size); all zero before init.
Viewport currentViewport();

// The largest rectangle of the buffer's aspect ratio that fits the window,
// centred; empty when either size is not positive.
Viewport fitViewport(int windowWidth, int windowHeight, int bufferWidth, int bufferHeight);

// Resizes the window (headless: the window it stands for) to that drawable
// size; does nothing before init.
void resizeWindow(int width, int height);

}  // namespace tovra::platform
