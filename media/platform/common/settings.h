// What every family may read of the program's choices and the platform's
// constants, without knowing the family that applies them.
#pragma once

#include <sysexits.h>

#include <cstdint>
#include <string>

namespace tovra::platform::common {

// The status the program ends with when its display is gone for good.
constexpr int kDisplayLostExitStatus = EX_UNAVAILABLE;

// What the window and its screen are created from at init.
struct WindowSettings {
    int width = 640, height = 480;
    bool windowed = false;  // false: full screen
    std::string title;      // UTF-8; empty: the program's name
    int iconId = -1;        // the program's icon resource; -1: the default icon
    bool resizable = false;
    bool visible = true;
    std::uint16_t backgroundColour = 0;  // RGB565, for dxlib_window_background_fill
};

// How a window shows its frames (TOVRA_MEDIA_RENDERER): through the
// window's own surface in software, as a texture through SDL's renderer
// (the GPU), or whichever suits the machine: software where there is no
// GPU or the renderer rasterises on the CPU anyway.
enum class RendererChoice { automatic, software, gpu };

}  // namespace tovra::platform::common
