#include "platform/video/sdl/x11_connection.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xext.h>
#include <poll.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/common/settings.h"
#include "platform/log/log.h"

namespace tovra::platform::video::x11 {

namespace {

// The session's watch, for Xlib's handlers, which take no pointer of ours.
Watch* current = nullptr;
// The handlers ours took the place of, once for the process: SDL keeps
// calling ours for as long as its video lives, which may outlast a session
// whose display was lost.
XErrorHandler xlibErrorHandler = nullptr;
XextErrorHandler xextMissingExtensionHandler = nullptr;

bool isWatchedWindow(Display* display, XID resource) {
    return current && display && display == current->display && resource == current->window;
}

// Libraries that were inside a call when the connection broke go on to
// fail in ways of their own making (GL's swap reports a bad drawable, the
// shared-memory probe a missing extension); none of it is news.
bool onLostDisplay(Display* display) { return current && display == current->display && current->lost; }

// Until the pump has seen the window's destruction and the platform has
// taken the window down, requests on it fail with the server's "no such
// window" or an extension's own (GL's bad drawable); those failures are no
// fault. Any other goes the way Xlib would take it.
int onRequestFailed(Display* display, XErrorEvent* error) {
    const bool windowMissing =
        error->error_code == BadWindow || error->error_code == BadDrawable || error->error_code >= FirstExtensionError;
    if (onLostDisplay(display) || (windowMissing && isWatchedWindow(display, error->resourceid))) return 0;
    return xlibErrorHandler(display, error);
}

int onExtensionMissing(Display* display, const char* name, const char* reason) {
    return onLostDisplay(display) ? 0 : xextMissingExtensionHandler(display, name, reason);
}

// In place of Xlib's own message: one line, once.
int onConnectionBroken(Display* display) {
    if (!current || !current->lost) log::tell(std::string("the display ") + DisplayString(display) + " was lost");
    if (!current || display != current->display || !current->pumpingEvents) {
        // Neither destructors nor exit handlers: they may wait on GL's
        // rasterizer threads or report resources the game never got to
        // release.
        std::fflush(nullptr);
        std::_Exit(common::kDisplayLostExitStatus);
    }
    current->lost = true;
    return 0;
}

// Xlib's exit after a broken connection; returning instead lets the calls
// under way come back, failed, and the platform end in order.
void returnAfterConnectionBroken(Display*, void*) {}

int noticeWatchedEvents(void* watch, SDL_Event* event) {
    if (event->type != SDL_SYSWMEVENT || event->syswm.msg->subsystem != SDL_SYSWM_X11) return 1;
    Watch& watched = *static_cast<Watch*>(watch);
    const XEvent& sent = event->syswm.msg->msg.x11.event;
    if (sent.type == DestroyNotify && isWatchedWindow(sent.xdestroywindow.display, sent.xdestroywindow.window)) {
        watched.destroyed = true;
    }
    if (sent.type == VisibilityNotify && isWatchedWindow(sent.xvisibility.display, sent.xvisibility.window)) {
        watched.covered = sent.xvisibility.state == VisibilityFullyObscured;
    }
    return 1;
}

}  // namespace

Watch::Watch() { current = this; }
Watch::~Watch() {
    if (current == this) current = nullptr;
}

void takeOverErrors() {
    if (xlibErrorHandler) return;
    xlibErrorHandler = XSetErrorHandler(onRequestFailed);
    xextMissingExtensionHandler = XSetExtensionErrorHandler(onExtensionMissing);
    XSetIOErrorHandler(onConnectionBroken);
}

void watch(SDL_Window* window) {
    forget();
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!current || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    Watch& watched = *current;
    watched.display = info.info.x11.display;
    watched.window = info.info.x11.window;
    XSetIOErrorExitHandler(watched.display, returnAfterConnectionBroken, nullptr);
    // SDL asks for no visibility events; they are added to what it asks for.
    XWindowAttributes attributes;
    if (XGetWindowAttributes(watched.display, watched.window, &attributes)) {
        XSelectInput(watched.display, watched.window, attributes.your_event_mask | VisibilityChangeMask);
    }
    // SDL keeps the X events it does not translate to itself; DestroyNotify
    // and VisibilityNotify come through only as window manager events.
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    SDL_AddEventWatch(noticeWatchedEvents, current);
}

void forget() {
    if (!current) return;
    SDL_DelEventWatch(noticeWatchedEvents, current);
    current->display = nullptr;
    current->window = 0;
    current->destroyed = current->lost = current->covered = false;
}

bool windowDestroyed() { return current && current->destroyed; }

bool windowDestroyedSincePump() {
    if (!current) return false;
    Watch& watched = *current;
    if (watched.display && !watched.destroyed && !watched.lost) {
        // Reading the connection is what SDL's pump does too.
        const EventPump reading;
        XEvent destruction;
        if (XCheckTypedWindowEvent(watched.display, watched.window, DestroyNotify, &destruction)) {
            watched.destroyed = true;
            XPutBackEvent(watched.display, &destruction);
        }
    }
    return watched.destroyed;
}
bool displayLost() { return current && current->lost; }
bool windowCovered() { return current && current->covered; }

bool eventsWaiting() {
    if (!current || !current->display || current->lost) return true;
    // Xlib's queue holds what a reply waited for read before it; the rest
    // waits on the socket. Neither is read here, which costs one poll.
    if (QLength(current->display) > 0) return true;
    pollfd connection{ConnectionNumber(current->display), POLLIN, 0};
    return poll(&connection, 1, 0) != 0;
}

EventPump::EventPump() : outer_(current && current->pumpingEvents) {
    if (current) current->pumpingEvents = true;
}
EventPump::~EventPump() {
    if (current) current->pumpingEvents = outer_;
}

}  // namespace tovra::platform::video::x11
