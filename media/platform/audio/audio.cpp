/*
 * Turns encoded sound data into handles and keeps the one device that the sounds play on. A load
 * decodes the bytes, builds a Sound with the device's resampler and puts it in the handle table,
 * leaving the reason in failure if a step fails. setDevice has to come first: until then loads
 * give -1 and lookups give null.
 */
#include "platform/audio/audio.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/files/file_reader.h"
#include "platform/log/load_failure.h"
#include "platform/platform.h"

namespace tovra::platform::audio {

namespace {

// Returned by reference so that setDevice can assign through it; the static is made on first use.
std::unique_ptr<AudioDevice>& currentDevice() {
    static std::unique_ptr<AudioDevice> device;
    return device;
}

// A new handle for a decoded sound, or -1 with the reason in failure.
int addSound(const std::optional<DecodedSound>& decoded, int voices, std::string& failure) {
    // failure is left alone, as the reader or decoder has already set it.
    if (!decoded) return -1;
    // Uses the device unchecked, since both loaders return early without one.
    std::unique_ptr<Sound> sound = Sound::create(*decoded, voices, currentDevice()->resampler());
    if (!sound) {
        failure = "OpenAL has no room for its buffers or sources";
        return -1;
    }
    const int handle = handleTable().add(HandleKind::Sound, std::move(sound));
    if (handle == -1) failure = "no handle left";
    return handle;
}

}  // namespace

void setDevice(std::unique_ptr<AudioDevice> device) { currentDevice() = std::move(device); }

void advanceFrame() {
    if (currentDevice()) currentDevice()->advanceFrame();
}

int loadFile(const char* cp932Path, int voices) {
    if (!currentDevice()) return -1;
    return log::loggedLoad("sound " + log::quoted(cp932Path), [&](std::string& failure) {
        std::optional<DecodedSound> decoded;
        // The file's bytes go before OpenAL takes its copies of the sound.
        if (const std::optional<std::vector<unsigned char>> bytes = files::readWholeFile(cp932Path, failure)) {
            decoded = decodeSound(*bytes, failure);
        }
        return addSound(decoded, voices, failure);
    });
}

int loadMemory(const void* data, int size, int voices) {
    if (!currentDevice()) return -1;
    return log::loggedLoad("sound from memory (" + std::to_string(size) + " bytes)", [&](std::string& failure) {
        // Checked inside the logged load so that the reason reaches it, and before size is cast to
        // an unsigned type.
        if (!data || size <= 0) {
            failure = "no data";
            return -1;
        }
        const std::span<const unsigned char> bytes(static_cast<const unsigned char*>(data), std::size_t(size));
        return addSound(decodeSound(bytes, failure), voices, failure);
    });
}

Sound* findSound(int handle) {
    if (!currentDevice()) return nullptr;
    currentDevice()->catchUp();
    return handleTable().get<Sound>(handle, HandleKind::Sound);
}

void waitWhileSounding(int handle) {
    // The handle is looked up again each time: an event may run the
    // program's device-lost callback, which may release it.
    for (Sound* sound = findSound(handle); sound && sound->sounding(); sound = findSound(handle)) {
        pumpEvents();
        if (windowClosed()) return;
        // Moves a frame-counted loopback device on: its catchUp does nothing, so without this step
        // the sound would never end.
        currentDevice()->waitMillisecond();
    }
}

}  // namespace tovra::platform::audio
