#include "platform/audio/audio.h"

#include <exception>
#include <optional>
#include <span>
#include <vector>

#include "platform/files/file_reader.h"
#include "platform/platform.h"

namespace tovra::platform::audio {

namespace {

std::unique_ptr<AudioDevice>& currentDevice() {
    static std::unique_ptr<AudioDevice> device;
    return device;
}

int addSound(const std::optional<DecodedSound>& decoded, int voices) {
    if (!decoded) return -1;
    std::unique_ptr<Sound> sound = Sound::create(*decoded, voices);
    if (!sound) return -1;
    return handleTable().add(HandleKind::Sound, std::move(sound));
}

}  // namespace

void setDevice(std::unique_ptr<AudioDevice> device) { currentDevice() = std::move(device); }

void advanceFrame() {
    if (currentDevice()) currentDevice()->advanceFrame();
}

// Both loads catch what decoding throws (a sound too large for memory): the
// exports report failures by their result alone.

int loadFile(const char* cp932Path, int voices) try {
    if (!currentDevice()) return -1;
    std::optional<DecodedSound> decoded;
    // The file's bytes go before OpenAL takes its copies of the sound.
    if (const std::optional<std::vector<unsigned char>> bytes = files::readWholeFile(cp932Path)) {
        decoded = decodeSound(*bytes);
    }
    return addSound(decoded, voices);
} catch (const std::exception&) {
    return -1;
}

int loadMemory(const void* data, int size, int voices) try {
    if (!currentDevice() || !data || size <= 0) return -1;
    return addSound(decodeSound({static_cast<const unsigned char*>(data), static_cast<std::size_t>(size)}), voices);
} catch (const std::exception&) {
    return -1;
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
        currentDevice()->waitMillisecond();
    }
}

}  // namespace tovra::platform::audio
