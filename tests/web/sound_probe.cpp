// Plays sounds with every setting that shapes the mix (volume, pan,
// frequency, loop points, a play of type 0 that waits) so that the audio
// capture of a native run and of a run in a web browser can be compared.
// Writes its sounds into the working directory and returns 0 when every
// call succeeded.
#include <sndfile.h>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "tovra_media.h"

namespace {

constexpr int kRate = 44100;

bool writeTone(const std::string& path, int channels, double hertz, int milliseconds) {
    SF_INFO info{};
    info.samplerate = kRate;
    info.channels = channels;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) return false;
    const std::size_t frames = static_cast<std::size_t>(kRate) * milliseconds / 1000;
    std::vector<float> samples(frames * channels);
    for (std::size_t frame = 0; frame < frames; ++frame) {
        for (int channel = 0; channel < channels; ++channel) {
            samples[frame * channels + channel] =
                static_cast<float>(0.3 * std::sin(2 * std::numbers::pi * hertz * (channel + 1) * frame / kRate));
        }
    }
    sf_writef_float(file, samples.data(), static_cast<sf_count_t>(frames));
    return sf_close(file) == 0;
}

int failures = 0;
void check(bool ok, const char* what) {
    if (!ok) {
        std::printf("FAIL: %s\n", what);
        ++failures;
    }
}

void frames(int count) {
    for (int i = 0; i < count; ++i) {
        dxlib_window_update();
        dxlib_window_render();
    }
}

}  // namespace

int main() {
    check(writeTone("mono.wav", 1, 440, 400) && writeTone("stereo.wav", 2, 330, 1000), "the sounds are written");
    if (dxlib_window_init(320, 240, "sound probe", -1, 1, 0, 1, 0) != 0) {
        std::printf("FAIL: no window\n");
        return 1;
    }
    const int mono = dxlib_sound_load("mono.wav"), stereo = dxlib_sound_load("stereo.wav");
    check(mono >= 0 && stereo >= 0, "the sounds load");
    frames(5);

    check(dxlib_sound_set_volume(180, stereo) == 0 && dxlib_sound_set_pan(-6000, stereo) == 0, "volume and pan");
    check(dxlib_sound_set_loop_start_pos(200, stereo) == 0 && dxlib_sound_set_loop_end_pos(600, stereo) == 0,
          "loop points");
    check(dxlib_sound_play(stereo, dxlib_sound_type_loop) == 0, "the loop plays");
    frames(40);
    check(dxlib_sound_set_frequency(33075, mono) == 0 && dxlib_sound_set_pan(4000, mono) == 0, "frequency");
    // Waits while the loop goes on.
    check(dxlib_sound_play(mono, dxlib_sound_type_normal) == 0, "the waiting play");
    frames(20);
    check(dxlib_sound_stop(stereo) == 0, "the loop stops");
    frames(10);
    dxlib_window_exit();
    std::printf(failures ? "FAILED\n" : "played\n");
    return failures ? 1 : 0;
}
