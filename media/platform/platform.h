// The platform's lifetime: what dxlib_window_init brings up and
// dxlib_window_exit takes down. Owned by the window family.
//
// The settings below are kept until start() reads them, the way the window
// family's init applies its arguments one by one before bringing the
// platform up; a setting made while the platform runs applies at once where
// that makes sense (title, visibility).
#pragma once

#include <sysexits.h>

#include <string>

namespace tovra::platform {

// True between a successful dxlib_window_init and dxlib_window_exit.
bool running();

// The status the program ends with when its display is gone for good.
constexpr int kDisplayLostExitStatus = EX_UNAVAILABLE;

// What start() creates the window from.
struct WindowSettings {
    int width = 640, height = 480;
    bool windowed = false;  // false: full screen
    std::string title;      // UTF-8; empty: the program's name
    int iconId = -1;        // the program's icon resource; -1: the default icon
    bool resizable = false;
    bool visible = true;
};

// False (and nothing changes) unless both sides are positive.
bool setGraphicsMode(int width, int height);
void setWindowed(bool windowed);
// The caption in code page 932.
void setTitle(const char* cp932);
void setIconId(int iconId);
void setResizable(bool resizable);
// Shows or hides the live window, or remembers the choice for start().
void setVisible(bool visible);
// Whether start() opens "Log.txt" in the working directory.
void setLogEnabled(bool enabled);

// Brings SDL, the window (or the headless stand-in), the back buffer, the
// clock, the random seed, input and the script up. 0, or -1 with everything
// taken down again. 0 at once when already running.
int start();
// Runs the script's commands for the next frame, pumps the events and
// passes the frame on to the sound device. 0, or -1 from the moment the
// window was closed, destroyed or its display lost, or a stop signal came
// (and before start, when it pumps the network alone).
int update();
// The event pump: the network's sockets polled, every pending event to its
// family, a close remembered for update to report, a lost display device
// rebuilt. Once per update, and as often as it likes from anything that
// waits within a frame, so that the window and the network stay alive
// meanwhile. Before start only the network is pumped.
void pumpEvents();
// True from the moment the window was closed, for a wait to end on.
bool windowClosed();
// Presents the back buffer and paces the frame. 0 or -1.
int render();
// Stops the network, frees every handle and takes everything down; 0 (also
// when not running). After the display was lost it ends the program
// instead, with kDisplayLostExitStatus.
int shutdown();

// The function that rebuilds pictures after the display device was lost,
// in place of the default rebuild (null: the default rebuild).
void setDeviceLostCallback(void (*callback)());

}  // namespace tovra::platform
