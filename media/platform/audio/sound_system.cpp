#include "platform/audio/sound_system.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/log/load_failure.h"

namespace tovra::platform::audio {

SoundSystem::SoundSystem(handles::HandleTable& handles, files::FileLayer& files, DeviceOpener openDevice)
    : handles_(handles), files_(files), openDevice_(std::move(openDevice)) {}

void SoundSystem::openDevice() {
    if (opened_) return;
    opened_ = true;
    device_ = openDevice_();
}

// A new handle for a decoded sound, or -1 with the reason in failure.
int SoundSystem::addSound(const std::optional<DecodedSound>& decoded, int voices, std::string& failure) {
    if (!decoded) return -1;
    std::unique_ptr<Sound> sound = Sound::create(*device_, *decoded, voices);
    if (!sound) {
        failure = "OpenAL has no room for its buffers or sources";
        return -1;
    }
    const int handle = handles_.add(handles::HandleKind::Sound, std::move(sound));
    if (handle == -1) failure = "no handle left";
    return handle;
}

void SoundSystem::advanceFrame() {
    if (device_) device_->advanceFrame();
}

int SoundSystem::loadFile(const char* cp932Path, int voices) {
    openDevice();
    if (!device_) return -1;
    return log::loggedLoad("sound " + log::quoted(cp932Path), [&](std::string& failure) {
        std::optional<DecodedSound> decoded;
        // The file's bytes go before OpenAL takes its copies of the sound.
        if (const std::optional<std::vector<unsigned char>> bytes = files_.readWholeFile(cp932Path)) {
            decoded = decodeSound(*bytes, failure);
        } else {
            failure = files::kWholeFileFailure;
        }
        return addSound(decoded, voices, failure);
    });
}

int SoundSystem::loadMemory(const void* data, int size, int voices) {
    openDevice();
    if (!device_) return -1;
    return log::loggedLoad("sound from memory (" + std::to_string(size) + " bytes)", [&](std::string& failure) {
        if (!data || size <= 0) {
            failure = "no data";
            return -1;
        }
        const std::span<const unsigned char> bytes(static_cast<const unsigned char*>(data), std::size_t(size));
        return addSound(decodeSound(bytes, failure), voices, failure);
    });
}

Sound* SoundSystem::findSound(int handle) {
    if (!device_) return nullptr;
    device_->catchUp();
    return handles_.get<Sound>(handle, handles::HandleKind::Sound);
}

bool SoundSystem::sounding(int handle) {
    const Sound* sound = findSound(handle);
    return sound && sound->sounding();
}

void SoundSystem::waitMillisecond() {
    if (device_) device_->waitMillisecond();
}

}  // namespace tovra::platform::audio
