// Sound in a real window on a machine without an audio device: a play of
// type 0 returns after about the sound's length, and one of a long sound
// returns at once when the window is closed during it.
//   sound_window FOLDER
// Writes its sounds into FOLDER, prints "waiting for the close" before the
// long play, and returns 0 when both plays behaved.
#include <sndfile.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "tovra_media.h"

namespace {

constexpr int kRate = 44100;

bool writeSine(const std::string& path, int milliseconds) {
    SF_INFO info{};
    info.samplerate = kRate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) return false;
    std::vector<float> samples(static_cast<std::size_t>(kRate) * milliseconds / 1000);
    for (std::size_t frame = 0; frame < samples.size(); ++frame)
        samples[frame] = static_cast<float>(0.2 * std::sin(2 * std::numbers::pi * 440 * frame / kRate));
    sf_writef_float(file, samples.data(), static_cast<sf_count_t>(samples.size()));
    return sf_close(file) == 0;
}

// Milliseconds that a play of type 0 took.
long timedPlay(int handle) {
    const auto start = std::chrono::steady_clock::now();
    if (dxlib_sound_play(handle, dxlib_sound_type_normal) != 0) return -1;
    return static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
}

int fail(const char* what) {
    std::printf("FAIL: %s\n", what);
    dxlib_window_exit();
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const std::string shortPath = std::string(argv[1]) + "/short.wav", longPath = std::string(argv[1]) + "/long.wav";
    constexpr int kShortMs = 700, kLongMs = 60000;
    if (!writeSine(shortPath, kShortMs) || !writeSine(longPath, kLongMs)) return fail("the sounds cannot be written");
    if (dxlib_window_init(320, 240, "sound window", -1, 1, 0, 1, 0) != 0) return fail("no window");
    const int shortSound = dxlib_sound_load(shortPath.c_str()), longSound = dxlib_sound_load(longPath.c_str());
    if (shortSound < 0 || longSound < 0) return fail("the sounds do not load");
    for (int frame = 0; frame < 10; ++frame) {
        dxlib_window_update();
        dxlib_window_render();
    }

    const long shortTook = timedPlay(shortSound);
    std::printf("the %d ms sound's play returned after %ld ms\n", kShortMs, shortTook);
    // A loaded machine may take longer; a play cannot end before its sound.
    if (shortTook < kShortMs - 20 || shortTook > kShortMs + 1500) return fail("the play did not last its sound");

    std::printf("waiting for the close\n");
    std::fflush(stdout);
    const long longTook = timedPlay(longSound);
    std::printf("the %d ms sound's play returned after %ld ms\n", kLongMs, longTook);
    if (longTook < 0 || longTook > kLongMs / 2) return fail("the play did not end with the window");
    if (dxlib_sound_busy(longSound) != 1) return fail("the long sound stopped with the wait");
    if (dxlib_window_update() != -1) return fail("the window was not closed");
    dxlib_window_exit();
    std::printf("PASS\n");
    return 0;
}
