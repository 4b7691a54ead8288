// In a web browser SDL draws into a canvas: there is no X11 connection to
// watch, and the page itself tells when the canvas goes.
#include "platform/video/sdl/x11_connection.h"

namespace tovra::platform::video::x11 {

void takeOverErrors() {}
void watch(SDL_Window*) {}
void forget() {}
bool windowDestroyed() { return false; }
bool windowDestroyedSincePump() { return false; }
bool displayLost() { return false; }
bool windowCovered() { return false; }
bool eventsWaiting() { return true; }

EventPump::EventPump() : outer_(false) {}
EventPump::~EventPump() = default;

}  // namespace tovra::platform::video::x11
