#include "platform/video/viewport.h"

#include <cstdint>

namespace tovra::platform::video {

Viewport fitViewport(int windowWidth, int windowHeight, int bufferWidth, int bufferHeight) {
    Viewport viewport{windowWidth, windowHeight};
    if (windowWidth <= 0 || windowHeight <= 0 || bufferWidth <= 0 || bufferHeight <= 0) return viewport;
    // Compare the two aspect ratios without rounding: the side that binds
    // fills the window, the other is scaled and centred.
    if (std::int64_t{windowWidth} * bufferHeight <= std::int64_t{windowHeight} * bufferWidth) {
        viewport.width = windowWidth;
        viewport.height = static_cast<int>(std::int64_t{windowWidth} * bufferHeight / bufferWidth);
    } else {
        viewport.height = windowHeight;
        viewport.width = static_cast<int>(std::int64_t{windowHeight} * bufferWidth / bufferHeight);
    }
    viewport.x = (windowWidth - viewport.width) / 2;
    viewport.y = (windowHeight - viewport.height) / 2;
    return viewport;
}

}  // namespace tovra::platform::video
