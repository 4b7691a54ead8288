/*
 * Turns the bytes of a sound file into a handle that can be played, on a device opened at first
 * need. Both loads open the device, stop when there is none, and pass their bytes to addSound,
 * which takes decoded samples from samplesOf and puts a Sound over them into the handle table. The
 * digest map refers to samples weakly, so it finds them for a later load but does not keep them
 * alive.
 */
#include "platform/audio/sound_system.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/log/load_failure.h"
#include "platform/log/log.h"

namespace tovra::platform::audio {

SoundSystem::SoundSystem(handles::HandleTable& handles, files::FileLayer& files, DeviceOpener openDevice)
    : handles_(handles), files_(files), openDevice_(std::move(openDevice)) {}

void SoundSystem::openDevice() {
    if (opened_) return;
    // Set before the opener runs, so that a failed opening is not tried again at each load.
    opened_ = true;
    device_ = openDevice_();
    if (device_) voices_ = std::make_shared<VoicePool>(*device_);
}

// The samples of a sound file: those that a sound of the same bytes holds,
// else newly decoded. Null with the reason in failure.
std::shared_ptr<SampleBuffers> SoundSystem::samplesOf(std::span<const unsigned char> file, std::string& failure) {
    // Needs device_, which the loads check before they come here.
    const ContentDigest digest = digestOf(file);
    if (const auto found = sharedSamples_.find(digest); found != sharedSamples_.end()) {
        std::shared_ptr<SampleBuffers> samples = found->second.lock();
        // The lock is null once the last owner has gone. Samples with a changed loop stay with
        // their present owners, and the new decode replaces them in the map.
        if (samples && samples->wholeLoop()) return samples;
    }
    std::shared_ptr<SampleBuffers> samples = SampleBuffers::decode(*device_, file, failure);
    if (!samples) return nullptr;
    std::erase_if(sharedSamples_, [](const auto& entry) { return entry.second.expired(); });
    sharedSamples_[digest] = samples;
    return samples;
}

// A new handle for a sound file, or -1 with the reason in failure.
int SoundSystem::addSound(std::span<const unsigned char> file, int voices, std::string& failure) {
    std::shared_ptr<SampleBuffers> samples = samplesOf(file, failure);
    if (!samples) return -1;
    auto sound = std::make_unique<Sound>(*device_, voices_, std::move(samples), voices);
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
        // The file's bytes go before OpenAL takes its copies of the sound.
        const std::optional<std::vector<unsigned char>> bytes = files_.readWholeFile(cp932Path, failure);
        if (!bytes) {
            return -1;
        }
        return addSound(*bytes, voices, failure);
    });
}

int SoundSystem::loadMemory(const void* data, int size, int voices) {
    openDevice();
    if (!device_) return -1;
    return log::loggedLoad("sound from memory (" + std::to_string(size) + " bytes)", [&](std::string& failure) {
        // Tested before the cast below, where a size of -1 would become a huge span.
        if (!data || size <= 0) {
            failure = "no data";
            return -1;
        }
        const std::span<const unsigned char> bytes(static_cast<const unsigned char*>(data), std::size_t(size));
        return addSound(bytes, voices, failure);
    });
}

Sound* SoundSystem::findSound(int handle) {
    if (!device_) return nullptr;
    // A loop that polls sounding() comes through here each time, so the mix moves on while it
    // waits.
    device_->catchUp();
    return handles_.get<Sound>(handle, handles::HandleKind::Sound);
}

bool SoundSystem::play(Sound& sound, int handle, bool repeat) {
    std::string failure;
    if (sound.play(repeat, failure)) return true;
    log::write("sound " + std::to_string(handle) + " not played: " + failure);
    return false;
}

bool SoundSystem::sounding(int handle) {
    const Sound* sound = findSound(handle);
    // A released handle gives false just as a finished sound does, so a wait ends either way.
    return sound && sound->sounding();
}

void SoundSystem::waitMillisecond() {
    if (device_) device_->waitMillisecond();
}

}  // namespace tovra::platform::audio
