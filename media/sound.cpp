// The sound family.
#include <algorithm>
#include <cmath>
#include <optional>

#include "export_constant.h"
#include "platform/audio/audio.h"
#include "platform/handles/handle_table.h"
#include "tovra_media.h"

TOVRA_MEDIA_SOUND_CONSTANTS(TOVRA_MEDIA_DEFINE_CONSTANT)

namespace platform = tovra::platform;
namespace audio = tovra::platform::audio;

namespace {

constexpr int kFileVoices = 3;
constexpr int kMemoryVoices = 1;

// Volume 0 to 255 in hundredths of a decibel: 5000 log10(volume / 255),
// truncated toward zero, -10000 (silence) at the lowest. Above 255 it stays
// at full level: nothing plays louder than its file.
int hundredthsOfVolume(int volume) {
    if (volume <= 0) return -10000;
    const int hundredths = static_cast<int>(std::trunc(5000.0 * std::log10(std::min(volume, 255) / 255.0)));
    return std::max(hundredths, -10000);
}

// Loop points are positions in milliseconds; -1 removes the setting.
int setLoopPoint(int milliseconds, int handle, void (audio::Sound::*set)(std::optional<int>)) {
    audio::Sound* sound = audio::findSound(handle);
    if (!sound || milliseconds < -1) return -1;
    (sound->*set)(milliseconds == -1 ? std::nullopt : std::optional(milliseconds));
    return 0;
}

}  // namespace

extern "C" {

int dxlib_sound_load(const char* path) { return path ? audio::loadFile(path, kFileVoices) : -1; }

int dxlib_sound_load_from_memory(const void* data, int size) { return audio::loadMemory(data, size, kMemoryVoices); }

int dxlib_sound_play(int handle, int type) {
    audio::Sound* sound = audio::findSound(handle);
    if (!sound) return -1;
    if (type != dxlib_sound_type_normal && type != dxlib_sound_type_background && type != dxlib_sound_type_loop)
        return -1;
    // Bit 1 of the type repeats the sound, bit 0 returns at once.
    if (!sound->play((type & 2) != 0)) return -1;
    if ((type & 1) == 0) audio::waitWhileSounding(handle);
    return 0;
}

int dxlib_sound_busy(int handle) {
    const audio::Sound* sound = audio::findSound(handle);
    return sound ? (sound->sounding() ? 1 : 0) : -1;
}

int dxlib_sound_stop(int handle) {
    audio::Sound* sound = audio::findSound(handle);
    if (!sound) return -1;
    sound->stop();
    return 0;
}

int dxlib_sound_free(int handle) { return platform::handleTable().release(handle); }

int dxlib_sound_set_pan(int pan, int handle) {
    audio::Sound* sound = audio::findSound(handle);
    if (!sound) return -1;
    sound->setPan(std::clamp(pan, -10000, 10000));
    return 0;
}

int dxlib_sound_set_volume(int volume, int handle) {
    audio::Sound* sound = audio::findSound(handle);
    if (!sound) return -1;
    sound->setVolume(hundredthsOfVolume(volume));
    return 0;
}

int dxlib_sound_set_frequency(int frequency, int handle) {
    audio::Sound* sound = audio::findSound(handle);
    if (!sound || frequency < -1) return -1;
    // -1 and 0 both restore the sound's own rate.
    sound->setFrequency(std::max(frequency, 0));
    return 0;
}

int dxlib_sound_set_loop_start_pos(int milliseconds, int handle) {
    return setLoopPoint(milliseconds, handle, &audio::Sound::setLoopStart);
}

int dxlib_sound_set_loop_end_pos(int milliseconds, int handle) {
    return setLoopPoint(milliseconds, handle, &audio::Sound::setLoopEnd);
}

int dxlib_sound_set_pos(int milliseconds, int handle) {
    audio::Sound* sound = audio::findSound(handle);
    if (!sound || milliseconds < 0) return -1;
    sound->setPosition(milliseconds);
    return 0;
}

int dxlib_sound_get_pos(int handle) {
    const audio::Sound* sound = audio::findSound(handle);
    return sound ? sound->position() : -1;
}

int dxlib_sound_get_time_total(int handle) {
    const audio::Sound* sound = audio::findSound(handle);
    return sound ? sound->totalTime() : -1;
}

}  // extern "C"
