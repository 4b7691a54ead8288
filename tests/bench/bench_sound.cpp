// Sound benchmark:
//   - the peak memory of a 60-second Ogg Vorbis file loaded three times,
//   - how many times faster than real time the library decodes a 60-second
//     Ogg Vorbis and a 60-second WAVE file (read, decode and hand over to
//     OpenAL, as dxlib_sound_load does), next to sndfile-convert and oggdec
//     decoding the same files in the same run,
//   - 10,000 loads of one file by path: the time a load takes and the
//     memory each loaded sound holds, then a play of each (3 rounds),
//   - the time the loopback device takes to mix a second of 0, 16, 256 and
//     512 voices sounding at once, headless (3 rounds), and a play that
//     must cut the oldest one-shot because all 512 voices sound,
//   - the CPU that the game thread spends on 16 voices sounding at once in
//     a real window paced at 60 frames a second, over the same loop without
//     sound (needs a display; without an audio device the loopback device
//     mixes on the game thread itself, which is what is measured then).
//
//   tovra_bench_sound [SECONDS_OF_WINDOW_LOOP]
#include <sndfile.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "tovra_media.h"

namespace {

constexpr int kRate = 44100;
constexpr int kSeconds = 60;

// Something like music: a few tones that change every half second over a
// little noise, in stereo (60 seconds, or that many milliseconds).
bool writeMusic(const std::string& path, int format, int milliseconds = kSeconds * 1000) {
    SF_INFO info{};
    info.samplerate = kRate;
    info.channels = 2;
    info.format = format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) return false;
    std::mt19937 generator(1);
    std::uniform_real_distribution<float> noise(-0.02f, 0.02f);
    std::vector<float> second(static_cast<std::size_t>(kRate) * 2);
    const int total = static_cast<int>(std::int64_t{kRate} * milliseconds / 1000);
    for (int s = 0; s * kRate < total; ++s) {
        const int frames = std::min(kRate, total - s * kRate);
        for (int frame = 0; frame < frames; ++frame) {
            const double t = static_cast<double>(s * kRate + frame) / kRate;
            const double note = 220.0 * std::pow(2.0, ((s * 2 + frame * 2 / kRate) % 12) / 12.0);
            const double tone =
                0.2 * std::sin(2 * std::numbers::pi * note * t) + 0.1 * std::sin(2 * std::numbers::pi * note * 1.5 * t);
            second[2 * frame] = static_cast<float>(tone) + noise(generator);
            second[2 * frame + 1] = static_cast<float>(0.8 * tone) + noise(generator);
        }
        sf_writef_float(file, second.data(), frames);
    }
    return sf_close(file) == 0;
}

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double threadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + now.tv_nsec / 1e9;
}

long peakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The fastest of three runs, in times faster than real time.
template <class Run>
double speedOf(Run run) {
    double best = 1e9;
    for (int attempt = 0; attempt < 3; ++attempt) {
        const auto start = std::chrono::steady_clock::now();
        if (!run()) return 0;
        best = std::min(best, secondsSince(start));
    }
    return kSeconds / best;
}

bool loadAndFree(const std::string& path) {
    const int handle = dxlib_sound_load(path.c_str());
    return handle > 0 && dxlib_sound_free(handle) == 0;
}

bool runTool(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

void measureMemory(const std::string& ogg) {
    const long before = peakKilobytes();
    int handles[3];
    for (int& handle : handles) handle = dxlib_sound_load(ogg.c_str());
    const long after = peakKilobytes();
    std::printf("peak memory, 60 s Ogg Vorbis loaded 3 times: %.1f MB over the %.1f MB before (%s)\n",
                (after - before) / 1024.0, before / 1024.0, handles[2] > 0 ? "loaded" : "FAILED");
    for (const int handle : handles) dxlib_sound_free(handle);
}

// Min, median and max of the rounds' figures.
struct Spread {
    double min, median, max;
};

Spread spreadOf(std::vector<double> figures) {
    std::sort(figures.begin(), figures.end());
    return {figures.front(), figures[figures.size() / 2], figures.back()};
}

constexpr int kRounds = 3;

long residentKilobytes() {
    FILE* status = std::fopen("/proc/self/status", "r");
    if (!status) return 0;
    char line[256];
    long kilobytes = 0;
    while (std::fgets(line, sizeof line, status)) {
        if (std::sscanf(line, "VmRSS: %ld", &kilobytes) == 1) break;
    }
    std::fclose(status);
    return kilobytes;
}

void measureManyLoads(const std::string& effect) {
    constexpr int kLoads = 10'000;
    std::vector<double> microsecondsPerLoad, bytesPerSound, microsecondsPerPlay;
    int failed = 0;
    for (int round = 0; round < kRounds; ++round) {
        std::vector<int> handles;
        handles.reserve(kLoads);
        const long before = residentKilobytes();
        auto start = std::chrono::steady_clock::now();
        for (int load = 0; load < kLoads; ++load) handles.push_back(dxlib_sound_load(effect.c_str()));
        microsecondsPerLoad.push_back(secondsSince(start) * 1e6 / kLoads);
        bytesPerSound.push_back((residentKilobytes() - before) * 1024.0 / kLoads);
        failed += static_cast<int>(std::count(handles.begin(), handles.end(), -1));
        // A hundred at a time, which end in the four updates after them;
        // only the plays are timed.
        double playing = 0;
        for (int first = 0; first < kLoads; first += 100) {
            start = std::chrono::steady_clock::now();
            for (int load = first; load < first + 100; ++load)
                failed += dxlib_sound_play(handles[load], dxlib_sound_type_background) != 0;
            playing += secondsSince(start);
            for (int update = 0; update < 4; ++update) dxlib_window_update();
        }
        microsecondsPerPlay.push_back(playing * 1e6 / kLoads);
        for (const int handle : handles) dxlib_sound_free(handle);
    }
    const Spread load = spreadOf(microsecondsPerLoad), play = spreadOf(microsecondsPerPlay);
    std::printf("10,000 loads of one file by path (%d failed), min / median / max of %d rounds:\n", failed, kRounds);
    std::printf("  a load             %8.2f %8.2f %8.2f us\n", load.min, load.median, load.max);
    std::printf("  a play             %8.2f %8.2f %8.2f us\n", play.min, play.median, play.max);
    // Later rounds reuse what the first one's sounds freed.
    std::printf("  memory per loaded sound, first round: %.0f bytes\n", bytesPerSound.front());
}

// Milliseconds of the game thread for a second of mixing (60 updates) with
// that many voices of one sound sounding, each at a rate of its own.
double mixingMilliseconds(const std::vector<int>& handles, int voices) {
    for (int voice = 0; voice < voices; ++voice) {
        dxlib_sound_set_frequency(kRate + 7 * voice, handles[voice]);
        dxlib_sound_play(handles[voice], dxlib_sound_type_loop);
    }
    const double start = threadCpuSeconds();
    for (int update = 0; update < 60; ++update) dxlib_window_update();
    const double milliseconds = (threadCpuSeconds() - start) * 1e3;
    for (int voice = 0; voice < voices; ++voice) dxlib_sound_stop(handles[voice]);
    return milliseconds;
}

void measureVoicesAtOnce(const std::string& effect) {
    std::vector<int> handles;
    for (int index = 0; index < 513; ++index) handles.push_back(dxlib_sound_load(effect.c_str()));
    std::printf("mixing a second headless, game thread, min / median / max of %d rounds:\n", kRounds);
    for (const int voices : {0, 16, 256, 512}) {
        std::vector<double> rounds;
        for (int round = 0; round < kRounds; ++round) rounds.push_back(mixingMilliseconds(handles, voices));
        const Spread spread = spreadOf(rounds);
        std::printf("  %3d voices  %8.1f %8.1f %8.1f ms\n", voices, spread.min, spread.median, spread.max);
    }
    // Every voice sounding one-shot: each further play cuts the oldest.
    std::vector<double> rounds;
    for (int round = 0; round < kRounds; ++round) {
        for (int voice = 0; voice < 512; ++voice) dxlib_sound_play(handles[voice], dxlib_sound_type_background);
        const auto start = std::chrono::steady_clock::now();
        for (int voice = 0; voice < 512; ++voice) {
            dxlib_sound_play(handles[512], dxlib_sound_type_background);
            dxlib_sound_stop(handles[512]);
            dxlib_sound_play(handles[voice], dxlib_sound_type_background);
        }
        rounds.push_back(secondsSince(start) * 1e6 / 1024);
        for (const int handle : handles) dxlib_sound_stop(handle);
    }
    const Spread cut = spreadOf(rounds);
    std::printf("  a play that cuts the oldest of 512  %6.2f %6.2f %6.2f us\n", cut.min, cut.median, cut.max);
    for (const int handle : handles) dxlib_sound_free(handle);
}

void measureDecoding(const std::string& ogg, const std::string& wav, const std::string& out) {
    std::printf("decoding, times faster than real time (best of 3):\n");
    std::printf("  Ogg Vorbis  tovra_media %6.0f   sndfile-convert %6.0f   oggdec %6.0f\n",
                speedOf([&] { return loadAndFree(ogg); }),
                speedOf([&] { return runTool("sndfile-convert -pcm16 " + ogg + " " + out); }),
                speedOf([&] { return runTool("oggdec -Q -o " + out + " " + ogg); }));
    std::printf("  WAVE 16-bit tovra_media %6.0f   sndfile-convert %6.0f\n", speedOf([&] { return loadAndFree(wav); }),
                speedOf([&] { return runTool("sndfile-convert -pcm16 " + wav + " " + out); }));
}

// Game thread CPU per second of a window loop at 60 frames a second.
double loopCpu(int seconds) {
    const double start = threadCpuSeconds();
    for (int frame = 0; frame < seconds * 60; ++frame) {
        if (dxlib_window_update() != 0) break;
        dxlib_window_background_fill();
        dxlib_window_render();
    }
    return (threadCpuSeconds() - start) / seconds;
}

void measureVoices(const std::string& wav, int seconds) {
    if (!std::getenv("DISPLAY")) {
        std::printf("16 voices in a window: no display (run under xvfb-run for this part)\n");
        return;
    }
    if (dxlib_window_init(320, 240, "sound benchmark", -1, 1, 0, 1, 0) != 0) {
        std::printf("16 voices in a window: no window\n");
        return;
    }
    const double silent = loopCpu(seconds);
    // Eight sounds of three voices, two voices of each sounding, each at a
    // rate of its own so that none shares another's mix.
    int handles[8];
    for (int index = 0; index < 8; ++index) {
        handles[index] = dxlib_sound_load(wav.c_str());
        dxlib_sound_set_frequency(kRate + 1000 * index, handles[index]);
        dxlib_sound_play(handles[index], dxlib_sound_type_loop);
        dxlib_sound_play(handles[index], dxlib_sound_type_loop);
    }
    const double sounding = loopCpu(seconds);
    int busy = 0;
    for (const int handle : handles) busy += dxlib_sound_busy(handle) == 1;
    std::printf(
        "16 voices in a window at 60 Hz, game thread: %.2f%% of a core without sound, %.2f%% with them "
        "(%+.2f%%; %d of 8 sounds sounding)\n",
        100 * silent, 100 * sounding, 100 * (sounding - silent), busy);
    dxlib_window_exit();
}

}  // namespace

int main(int argc, char** argv) {
    const int loopSeconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "tovra_bench_sound";
    std::filesystem::create_directories(folder);
    const std::string ogg = (folder / "music.ogg").string(), wav = (folder / "music.wav").string(),
                      out = (folder / "decoded.wav").string(), effect = (folder / "effect.wav").string();
    if (!writeMusic(ogg, SF_FORMAT_OGG | SF_FORMAT_VORBIS) || !writeMusic(wav, SF_FORMAT_WAV | SF_FORMAT_PCM_16) ||
        !writeMusic(effect, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 50)) {
        std::fprintf(stderr, "the fixtures cannot be written in %s\n", folder.c_str());
        return 1;
    }
    std::printf("fixtures: %d s stereo at %d Hz, Ogg Vorbis %.1f MB, WAVE %.1f MB\n", kSeconds, kRate,
                std::filesystem::file_size(ogg) / 1e6, std::filesystem::file_size(wav) / 1e6);

    // Loading and decoding, headless: nothing but the work itself.
    setenv("TOVRA_MEDIA_HEADLESS", "1", 1);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (dxlib_window_init(320, 240, "sound benchmark", -1, 1, 0, 0, 0) != 0) return 1;
    measureMemory(ogg);
    measureDecoding(ogg, wav, out);
    measureManyLoads(effect);
    measureVoicesAtOnce(effect);
    dxlib_window_exit();
    unsetenv("TOVRA_MEDIA_HEADLESS");
    unsetenv("SDL_VIDEODRIVER");

    measureVoices(wav, loopSeconds);
    std::filesystem::remove_all(folder);
    return 0;
}
