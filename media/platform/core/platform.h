// The platform's lifetime: what dxlib_window_init brings up and
// dxlib_window_exit takes down, and the frame between them.
//
// The settings below are kept until start() reads them, the way the window
// family's init applies its arguments one by one before bringing the
// platform up; a setting made while the platform runs applies at once where
// that makes sense (title, visibility).
#pragma once

#include <functional>

#include "platform/core/library.h"

namespace tovra::platform::core {

// The running session (between a successful dxlib_window_init and
// dxlib_window_exit), or null.
inline Session* session() { return library().session(); }
inline bool running() { return session() != nullptr; }
// The services, started at the first call.
inline Services& services() { return library().services(); }

// False (nothing changes, and stderr says why) unless both sides are positive.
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

// Brings the window (or the headless stand-in), the sound device, the back
// buffer, the random seed, input and the script up. 0, or -1 with
// everything taken down again. 0 at once when already running.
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
// Pumps events and takes one step after each look, for as long as waiting
// is true and the window has not been closed. Both are asked anew each
// time: what the pump runs may release what they look at.
void waitWhile(const std::function<bool()>& waiting, const std::function<void()>& step);
// Presents the back buffer and paces the frame. 0 or -1.
int render();
// Stops the network, frees every handle and takes everything down; 0 (also
// when not running). After the display was lost it ends the program
// instead, with common::kDisplayLostExitStatus.
int shutdown();

}  // namespace tovra::platform::core
