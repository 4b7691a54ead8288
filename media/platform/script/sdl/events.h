// How the verbs reach SDL: each pushes the event that the real device would
// produce, so that the pump handles it on the same path.
#pragma once

union SDL_Event;

namespace tovra::platform::script {

// Stamps the event with SDL's tick and queues it for the pump.
void pushEvent(SDL_Event event);

}  // namespace tovra::platform::script
