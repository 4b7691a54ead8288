// The recorder's side of SDL's event pump.
#pragma once

#include "platform/video/presenter.h"

union SDL_Event;

namespace tovra::platform::input {
class Devices;
class Joypads;
}  // namespace tovra::platform::input

namespace tovra::platform::script {

class Recorder;

// Writes down what an event the pump has handled brought, when recording;
// the pads as the devices number them once they have taken the event.
void recordEvent(Recorder& recorder, const input::Joypads& pads, const SDL_Event& event);
// The same as a listener of the pump, to be added after the devices'.
video::EventListener recordingListener(Recorder& recorder, const input::Devices& devices);

}  // namespace tovra::platform::script
