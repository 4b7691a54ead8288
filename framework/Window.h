#pragma once

#include <cstdint>

#include "framework/Blend.h"
#include "framework/Module.h"
#include "framework/String.h"

namespace Tovra {

// What the platform window is created from; a window adjusts it in configure.
struct WindowSettings {
    bool writeLog = true;
    bool windowed = true;
    bool resizable = true;
    bool visible = true;
    String title{"Game"};
    std::int32_t width = 640;
    std::int32_t height = 480;
    std::int32_t iconId = 0;  // 0 stands for resource 32512, -1 keeps the platform's icon
};

class Window : public Canvas {
public:
    // The loop runs while this is true; only a failed device restore clears it.
    static inline bool running = true;
    // The window whose run is in progress; the device-restore callback works on it.
    static inline Window* active = nullptr;

    // Creates the platform window, runs init, the frames until the platform
    // reports the window gone or running is cleared, then exit. False when
    // the platform window could not be created.
    bool run();
    // Registered with dxlib_callback_device_lost before the window exists.
    static void onDeviceRestore();

    virtual void init();
    virtual void exit();
    virtual void configure(WindowSettings& settings);
};

}  // namespace Tovra
