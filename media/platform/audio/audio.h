// The sound family's platform: the device the sounds play on, and the sound
// handles.
#pragma once

#include <memory>
#include <string>

#include "platform/audio/audio_device.h"
#include "platform/audio/sound.h"

namespace tovra::platform::audio {

// The device sounds play on from now on (null: no sound system). Sounds
// must all be released before it is replaced.
void setDevice(std::unique_ptr<AudioDevice> device);
// Passes one dxlib_window_update on to the device.
void advanceFrame();

// A handle of the file's sound with that many voices (sounds at once), or
// -1 (also without a sound system).
int loadFile(const char* cp932Path, int voices);
int loadMemory(const void* data, int size, int voices);
// The sound of a live sound handle, with the mix brought up to the present;
// null for any other handle or without a sound system.
Sound* findSound(int handle);
// Until the sound of the handle has stopped or the window has been closed,
// processes the window's events and lets the device advance, a
// millisecond at a time.
void waitWhileSounding(int handle);

}  // namespace tovra::platform::audio
