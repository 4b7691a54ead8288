// The sound family.
#include <algorithm>
#include <cmath>
#include <optional>

#include "export_constant.h"
#include "export_guard.h"
#include "platform/core/platform.h"
#include "tovra_media.h"

// Turns C calls on integer handles into operations on the sounds of the running session. The load
// calls hand back a handle, and the calls that play, query or adjust look it up afresh through
// findSound, so no pointer to a sound is kept between calls. Freeing goes to the shared handle
// table instead. The bodies run inside guarded with -1 as its fallback value, which is also what
// they return themselves when the lookup finds nothing.
TOVRA_MEDIA_SOUND_CONSTANTS(TOVRA_MEDIA_DEFINE_CONSTANT)

namespace core = tovra::platform::core;
namespace audio = tovra::platform::audio;
using tovra::media::guarded;

namespace {

constexpr int kFileVoices = 3;
constexpr int kMemoryVoices = 1;

// The sounds of the running session, or null: they are made on its device.
audio::SoundSystem* sounds() {
    // Asked for on each call and not cached, since a session can end between two calls or during a
    // blocking play.
    core::Session* running = core::session();
    return running ? &running->sounds : nullptr;
}

audio::Sound* findSound(int handle) {
    audio::SoundSystem* system = sounds();
    return system ? system->findSound(handle) : nullptr;
}

// Volume 0 to 255 in hundredths of a decibel: 5000 log10(volume / 255),
// truncated toward zero, -10000 (silence) at the lowest. Above 255 it stays
// at full level: nothing plays louder than its file.
int hundredthsOfVolume(int volume) {
    // Taken out first because the logarithm of 0 is minus infinity, which has no int value.
    if (volume <= 0) return -10000;
    // Volume 128 gives 5000 log10(128 / 255) = -1496.6, cut to -1496; 255 gives 0.
    const int hundredths = static_cast<int>(std::trunc(5000.0 * std::log10(std::min(volume, 255) / 255.0)));
    // The curve passes the floor before the volume reaches 0: volume 2 gives -10527 and is raised
    // to -10000, volume 3 gives -9647 and stays.
    return std::max(hundredths, -10000);
}

// Loop points are positions in milliseconds; -1 removes the setting.
int setLoopPoint(int milliseconds, int handle, void (audio::Sound::*set)(std::optional<int>)) {
    audio::Sound* sound = findSound(handle);
    // 0 is a valid loop point, so removal has its own value, -1, and only what lies below that is
    // refused.
    if (!sound || milliseconds < -1) return -1;
    (sound->*set)(milliseconds == -1 ? std::nullopt : std::optional(milliseconds));
    return 0;
}

}  // namespace

extern "C" {

int dxlib_sound_load(const char* path) {
    return guarded(__func__, -1, [&] {
        audio::SoundSystem* system = sounds();
        // A null path is turned away here and never reaches loadFile.
        return path && system ? system->loadFile(path, kFileVoices) : -1;
    });
}

int dxlib_sound_load_from_memory(const void* data, int size) {
    return guarded(__func__, -1, [&] {
        audio::SoundSystem* system = sounds();
        return system ? system->loadMemory(data, size, kMemoryVoices) : -1;
    });
}

int dxlib_sound_play(int handle, int type) {
    return guarded(__func__, -1, [&] {
        audio::Sound* sound = findSound(handle);
        if (!sound) return -1;
        // Checked before anything plays, so the bit tests below see one of the three known types.
        if (type != dxlib_sound_type_normal && type != dxlib_sound_type_background && type != dxlib_sound_type_loop)
            return -1;
        // Bit 1 of the type repeats the sound, bit 0 returns at once.
        if (!sounds()->play(*sound, handle, (type & 2) != 0)) return -1;
        if ((type & 1) == 0) {
            // Looked up anew at each step: the events pumped meanwhile may
            // release the sound, or end the session.
            core::waitWhile([handle] { return sounds() && sounds()->sounding(handle); },
                            [] { sounds()->waitMillisecond(); });
        }
        // Also the result when the wait ended because the sound was released or the session
        // closed: the play itself had begun.
        return 0;
    });
}

int dxlib_sound_busy(int handle) {
    return guarded(__func__, -1, [&] {
        const audio::Sound* sound = findSound(handle);
        // Three answers: 1 while it sounds, 0 when it is silent, -1 when there is no such sound. A
        // caller that tests for nonzero alone takes a missing sound for a busy one.
        return sound ? (sound->sounding() ? 1 : 0) : -1;
    });
}

int dxlib_sound_stop(int handle) {
    return guarded(__func__, -1, [&] {
        audio::Sound* sound = findSound(handle);
        if (!sound) return -1;
        sound->stop();
        return 0;
    });
}

int dxlib_sound_free(int handle) {
    return guarded(__func__, -1, [&] { return core::services().handles.release(handle); });
}

int dxlib_sound_set_pan(int pan, int handle) {
    return guarded(__func__, -1, [&] {
        audio::Sound* sound = findSound(handle);
        if (!sound) return -1;
        // A pan out of range is no error: 20000 is applied as 10000.
        sound->setPan(std::clamp(pan, -10000, 10000));
        return 0;
    });
}

int dxlib_sound_set_volume(int volume, int handle) {
    return guarded(__func__, -1, [&] {
        audio::Sound* sound = findSound(handle);
        if (!sound) return -1;
        sound->setVolume(hundredthsOfVolume(volume));
        return 0;
    });
}

int dxlib_sound_set_frequency(int frequency, int handle) {
    return guarded(__func__, -1, [&] {
        audio::Sound* sound = findSound(handle);
        if (!sound || frequency < -1) return -1;
        // -1 and 0 both restore the sound's own rate.
        sound->setFrequency(std::max(frequency, 0));
        return 0;
    });
}

int dxlib_sound_set_loop_start_pos(int milliseconds, int handle) {
    return guarded(__func__, -1, [&] { return setLoopPoint(milliseconds, handle, &audio::Sound::setLoopStart); });
}

int dxlib_sound_set_loop_end_pos(int milliseconds, int handle) {
    return guarded(__func__, -1, [&] { return setLoopPoint(milliseconds, handle, &audio::Sound::setLoopEnd); });
}

int dxlib_sound_set_pos(int milliseconds, int handle) {
    return guarded(__func__, -1, [&] {
        audio::Sound* sound = findSound(handle);
        // Unlike the loop points, a position has no special -1.
        if (!sound || milliseconds < 0) return -1;
        sound->setPosition(milliseconds);
        return 0;
    });
}

int dxlib_sound_get_pos(int handle) {
    return guarded(__func__, -1, [&] {
        const audio::Sound* sound = findSound(handle);
        return sound ? sound->position() : -1;
    });
}

int dxlib_sound_get_time_total(int handle) {
    return guarded(__func__, -1, [&] {
        const audio::Sound* sound = findSound(handle);
        return sound ? sound->totalTime() : -1;
    });
}

}  // extern "C"
