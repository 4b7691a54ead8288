// The input family's side of SDL's event pump.
#pragma once

union SDL_Event;

namespace tovra::platform::input {

class Mouse;

// Every event the pump takes from SDL, real or pushed by the script.
void handleEvent(const SDL_Event& event);
// The pointer, button and wheel events, into that mouse.
void handleMouseEvent(Mouse& mouse, const SDL_Event& event);

}  // namespace tovra::platform::input
