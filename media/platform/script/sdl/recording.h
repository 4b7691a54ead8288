// The recorder's side of SDL's event pump.
#pragma once

union SDL_Event;

namespace tovra::platform::script {

// Writes down what an event the pump has handled brought, when recording.
void recordEvent(const SDL_Event& event);

}  // namespace tovra::platform::script
