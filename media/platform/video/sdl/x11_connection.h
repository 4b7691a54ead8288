// The X11 connection beneath SDL's window, where SDL runs on X11.
//
// Xlib ends the program itself, from inside whatever call met the fault,
// when a request fails (as every request on the window does once another
// client destroyed it) and when the connection breaks (the client killed,
// the server gone). Here a destroyed window becomes a close that the pump
// reports, and a broken connection a lost display: one line on stderr, and
// the program ends with common::kDisplayLostExitStatus. A break that SDL's event
// pump notices is returned into, and the platform ends in order without
// speaking to the display again; one noticed anywhere else (in GL above
// all, whose software rasterizer goes on drawing into memory that its own
// error path has taken away) ends the program at once.
#pragma once

struct SDL_Window;
struct _XDisplay;

namespace tovra::platform::video::x11 {

// What is known of the watched window and its display, kept by the
// session's video system from its start to its end; the functions below
// act on the one that lives (Xlib calls its handlers with no pointer of
// ours), and as for a window never watched while none does.
struct Watch {
    Watch();
    ~Watch();
    Watch(const Watch&) = delete;
    Watch& operator=(const Watch&) = delete;

    _XDisplay* display = nullptr;
    unsigned long window = 0;  // its XID
    bool destroyed = false;
    bool lost = false;
    bool covered = false;
    bool pumpingEvents = false;  // inside SDL's event pump (EventPump)
};

// Puts the platform's handlers in Xlib's place, once for the process;
// before SDL opens its display, so that SDL's own handler, which passes
// failed requests on, passes them to ours.
void takeOverErrors();
// Watches this window and its display from now on, and no other; nothing
// for a window of another video driver.
void watch(SDL_Window* window);
// Stops watching, once SDL has closed its display.
void forget();

// Another client destroyed the watched window: its destruction was pumped.
bool windowDestroyed();
// The same, or its destruction has come in since, which reading the
// connection finds. Asked before a frame is shown into the window, as GL's
// software rasterizer takes the window's size from a request that fails
// once the window is gone, and draws past its buffer then.
bool windowDestroyedSincePump();
// The connection to the watched window's display is broken.
bool displayLost();
// The server last said that nothing of the watched window can be seen:
// other windows cover it whole.
bool windowCovered();
// Whether SDL's pump would find X events: in Xlib's queue or waiting on
// the connection, asked without waiting or reading. Those that XCB alone
// read off it (in a round trip of its own, as GL's presenting makes) wait
// for the pump's next run. True without a watched display or once it is
// lost, where only the pump itself knows.
bool eventsWaiting();

// Marks SDL's event pump while one lives: the one place from which a
// broken connection is returned into.
class EventPump {
public:
    EventPump();
    ~EventPump();
    EventPump(const EventPump&) = delete;
    EventPump& operator=(const EventPump&) = delete;

private:
    bool outer_;  // within another
};

}  // namespace tovra::platform::video::x11
