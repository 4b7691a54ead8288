// The sound family's platform: the device the sounds play on, the sound
// handles made on it, and the samples that handles of the same bytes share.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>

#include "platform/audio/content_digest.h"
#include "platform/audio/device.h"
#include "platform/audio/openal/sound.h"
#include "platform/audio/openal/voice_pool.h"
#include "platform/files/file_layer.h"
#include "platform/handles/handle_table.h"

namespace tovra::platform::audio {

// The device the sounds play on, or null when none opens.
using DeviceOpener = std::function<std::unique_ptr<AudioDevice>()>;

class SoundSystem {
public:
    // Sounds are read through that file layer and go into that table. The
    // device is opened at the first load, or by openDevice(): OpenAL Soft
    // and its mixer hold some 11 MB from their start, whether anything
    // plays or not, which a program that plays nothing need not pay for. With no
    // device (no sound system at all) every load fails.
    SoundSystem(handles::HandleTable& handles, files::FileLayer& files, DeviceOpener openDevice);
    SoundSystem(const SoundSystem&) = delete;
    SoundSystem& operator=(const SoundSystem&) = delete;

    // Opens the device now, when it is not open yet: for what it renders
    // from the start (a capture of the session).
    void openDevice();

    // Passes one dxlib_window_update on to the device.
    void advanceFrame();

    // A handle of the file's sound with that many voices (sounds at once),
    // or -1 (also without a sound system).
    int loadFile(const char* cp932Path, int voices);
    int loadMemory(const void* data, int size, int voices);
    // The sound of a live sound handle, with the mix brought up to the
    // present; null for any other handle or without a sound system.
    Sound* findSound(int handle);

    // Starts the sound's next voice (Sound::play); a play that finds no
    // voice is logged with the handle and why. False then.
    bool play(Sound& sound, int handle, bool repeat);

    // For a play that waits for its end: whether the handle's sound still
    // sounds (looked up anew each time, as what runs during the wait may
    // release it), and one millisecond of that wait.
    bool sounding(int handle);
    void waitMillisecond();

private:
    handles::HandleTable& handles_;
    files::FileLayer& files_;
    DeviceOpener openDevice_;
    bool opened_ = false;  // tried: device_ stays null when none opened
    std::unique_ptr<AudioDevice> device_;
    // Made with the device and gone before it; sounds reach it weakly.
    std::shared_ptr<VoicePool> voices_;

    std::shared_ptr<SampleBuffers> samplesOf(std::span<const unsigned char> file, std::string& failure);
    int addSound(std::span<const unsigned char> file, int voices, std::string& failure);

    // The samples alive by the digest of the bytes they were decoded from;
    // entries that no sound holds any more are dropped at the next decode.
    // Samples whose loop points a sound has changed in place are not handed
    // out again while they have them.
    std::map<ContentDigest, std::weak_ptr<SampleBuffers>> sharedSamples_;
};

}  // namespace tovra::platform::audio
