// Where the back buffer lands inside the window: scaled with its aspect
// ratio kept, letterboxed. The input family converts pointer positions with it.
#pragma once

namespace tovra::platform::video {

struct Viewport {
    int windowWidth = 0, windowHeight = 0;    // window's drawable size in pixels
    int x = 0, y = 0, width = 0, height = 0;  // back buffer's rectangle inside it
};

// The largest rectangle of the buffer's aspect ratio that fits the window,
// centred; empty when either size is not positive.
Viewport fitViewport(int windowWidth, int windowHeight, int bufferWidth, int bufferHeight);

}  // namespace tovra::platform::video
