// The input family's side of SDL's event pump.
#pragma once

#include "platform/video/presenter.h"

union SDL_Event;

namespace tovra::platform::input {

class Devices;
class Mouse;

namespace sdl {

// Hands every event the pump takes (real or pushed by the script) to the
// devices, but for the keys the window keeps.
video::EventListener eventListener(Devices& devices);
void handleEvent(Devices& devices, const SDL_Event& event);
// The pointer, button and wheel events, into that mouse.
void handleMouseEvent(Mouse& mouse, const SDL_Event& event);

}  // namespace sdl

}  // namespace tovra::platform::input
