// The sound exports, run headless: fixtures are written with libsndfile at
// run time, played on the loopback device, and what it rendered is read
// back from the capture that TOVRA_MEDIA_AUDIO_CAPTURE writes.
#include <gtest/gtest.h>
#include <malloc.h>
#include <sndfile.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <numbers>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "deflated_zip.h"
#include "file_size_limit.h"
#include "limited_child.h"
#include "long_ogg.h"
#include "picture_writer.h"
#include "tovra_media.h"
#include "window_fixture.h"

namespace {

constexpr int kOutputRate = 48000;
constexpr int kFramesPerUpdate = kOutputRate / 60;
constexpr int kFramesPerMillisecond = kOutputRate / 1000;
constexpr double kAmplitude = 0.2;

// Samples from -1 to 1, interleaved.
struct Signal {
    int rate = kOutputRate;
    int channels = 1;
    std::vector<float> samples;

    std::size_t frames() const { return samples.size() / channels; }
};

// A sine of that frequency on each channel (amplitudes by channel).
Signal sine(double hertz, int milliseconds, std::vector<double> amplitudes = {kAmplitude}, int rate = kOutputRate) {
    Signal signal{rate, static_cast<int>(amplitudes.size()), {}};
    const int frames = static_cast<int>(std::int64_t{rate} * milliseconds / 1000);
    for (int frame = 0; frame < frames; ++frame) {
        for (const double amplitude : amplitudes)
            signal.samples.push_back(
                static_cast<float>(amplitude * std::sin(2 * std::numbers::pi * hertz * frame / rate)));
    }
    return signal;
}

// A signal in which no stretch looks like another, to find a span by.
Signal noise(int milliseconds) {
    Signal signal{kOutputRate, 1, {}};
    std::mt19937 generator(7);
    std::uniform_real_distribution<float> sample(-kAmplitude, kAmplitude);
    for (int frame = 0; frame < kOutputRate * milliseconds / 1000; ++frame) signal.samples.push_back(sample(generator));
    return signal;
}

std::vector<unsigned char> encode(const Signal& signal, int format) {
    std::vector<unsigned char> bytes;
    struct Sink {
        std::vector<unsigned char>* bytes;
        sf_count_t at = 0;
    } sink{&bytes};
    SF_VIRTUAL_IO io{[](void* user) { return static_cast<sf_count_t>(static_cast<Sink*>(user)->bytes->size()); },
                     [](sf_count_t offset, int whence, void* user) {
                         auto* s = static_cast<Sink*>(user);
                         const sf_count_t size = static_cast<sf_count_t>(s->bytes->size());
                         s->at = (whence == SEEK_SET ? 0 : whence == SEEK_CUR ? s->at : size) + offset;
                         return s->at;
                     },
                     [](void* out, sf_count_t count, void* user) {
                         auto* s = static_cast<Sink*>(user);
                         const sf_count_t got = std::max<sf_count_t>(
                             0, std::min(count, static_cast<sf_count_t>(s->bytes->size()) - s->at));
                         std::copy_n(s->bytes->begin() + s->at, got, static_cast<unsigned char*>(out));
                         s->at += got;
                         return got;
                     },
                     [](const void* data, sf_count_t count, void* user) {
                         auto* s = static_cast<Sink*>(user);
                         if (static_cast<std::size_t>(s->at + count) > s->bytes->size())
                             s->bytes->resize(s->at + count);
                         std::copy_n(static_cast<const unsigned char*>(data), count, s->bytes->begin() + s->at);
                         s->at += count;
                         return count;
                     },
                     [](void* user) { return static_cast<Sink*>(user)->at; }};
    SF_INFO info{};
    info.samplerate = signal.rate;
    info.channels = signal.channels;
    info.format = format;
    SNDFILE* file = sf_open_virtual(&io, SFM_WRITE, &info, &sink);
    EXPECT_NE(file, nullptr) << sf_strerror(nullptr);
    if (!file) return {};
    // In pieces: libsndfile's Vorbis encoder fails on a minute at once.
    constexpr std::size_t kPiece = 4096;
    for (std::size_t frame = 0; frame < signal.frames(); frame += kPiece) {
        sf_writef_float(file, signal.samples.data() + frame * signal.channels,
                        static_cast<sf_count_t>(std::min(kPiece, signal.frames() - frame)));
    }
    sf_close(file);
    return bytes;
}

std::vector<unsigned char> wave(const Signal& signal) { return encode(signal, SF_FORMAT_WAV | SF_FORMAT_PCM_16); }

// What the loopback device rendered: 16-bit stereo at the output rate.
struct Capture {
    std::vector<std::int16_t> samples;

    std::size_t frames() const { return samples.size() / 2; }
    // Root mean square of one channel (0 left, 1 right) over frames
    // [from, to), in full scale.
    double rms(int channel, std::size_t from, std::size_t to) const {
        double sum = 0;
        to = std::min(to, frames());
        for (std::size_t frame = from; frame < to; ++frame) sum += std::pow(at(frame, channel), 2);
        return to > from ? std::sqrt(sum / static_cast<double>(to - from)) : 0;
    }
    double at(std::size_t frame, int channel) const { return samples[2 * frame + channel] / 32768.0; }
    // Frames after from at which the channel goes from below zero to zero
    // or above, over the next count frames.
    int risingCrossings(int channel, std::size_t from, std::size_t count) const {
        int crossings = 0;
        for (std::size_t frame = from + 1; frame < std::min(from + count, frames()); ++frame)
            crossings += at(frame - 1, channel) < 0 && at(frame, channel) >= 0;
        return crossings;
    }
    // The last frame at which either channel is louder than the ringing.
    std::size_t soundingUntil() const {
        std::size_t last = 0;
        for (std::size_t frame = 0; frame < frames(); ++frame) {
            if (std::abs(samples[2 * frame]) > 2 || std::abs(samples[2 * frame + 1]) > 2) last = frame + 1;
        }
        return last;
    }
};

double rmsOf(const Signal& signal, int channel) {
    double sum = 0;
    for (std::size_t frame = 0; frame < signal.frames(); ++frame)
        sum += std::pow(signal.samples[frame * signal.channels + channel], 2);
    return std::sqrt(sum / static_cast<double>(signal.frames()));
}

double decibels(double ratio) { return 20 * std::log10(ratio); }

// Below anything played: what a resampler's ringing leaves around a sound
// that starts or stops.
constexpr double kSilence = 4.0 / 32768;

class SoundTest : public tovra::test::WindowTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(WindowTest::SetUp());
        start();
    }

    // Brings the library up with a new capture.
    void start() {
        capture_ = file("capture" + std::to_string(++captures_) + ".wav");
        setenv("TOVRA_MEDIA_AUDIO_CAPTURE", capture_.c_str(), 1);
        ASSERT_EQ(init(32, 24), 0);
    }
    // For each case of a table: a library of its own.
    void restart() {
        dxlib_window_exit();
        start();
    }

    std::string write(const std::vector<unsigned char>& bytes) {
        const std::string path = file("sound" + std::to_string(++files_));
        EXPECT_TRUE(tovra::test::writeFile(path, bytes));
        return path;
    }
    int load(const std::vector<unsigned char>& bytes) { return dxlib_sound_load(write(bytes).c_str()); }
    int loadWave(const Signal& signal) { return load(wave(signal)); }
    // The file the running library captures to.
    const std::string& capturePath() const { return capture_; }

    static void updates(int count) {
        for (int update = 0; update < count; ++update) ASSERT_EQ(dxlib_window_update(), 0);
    }
    // Shuts the library down, which completes the capture, and reads it.
    Capture finish() {
        dxlib_window_exit();
        Capture capture;
        SF_INFO info{};
        SNDFILE* sndfile = sf_open(capture_.c_str(), SFM_READ, &info);
        EXPECT_NE(sndfile, nullptr);
        if (!sndfile) return capture;
        EXPECT_EQ(info.channels, 2);
        EXPECT_EQ(info.samplerate, kOutputRate);
        capture.samples.resize(static_cast<std::size_t>(info.frames) * 2);
        sf_readf_short(sndfile, capture.samples.data(), info.frames);
        sf_close(sndfile);
        return capture;
    }
    // Plays the sound once in the background and captures it to its end
    // at that speed.
    Capture playThrough(int handle, const Signal& signal, double speed = 1) {
        EXPECT_EQ(dxlib_sound_play(handle, dxlib_sound_type_background), 0);
        const double outputFrames = static_cast<double>(signal.frames()) * kOutputRate / signal.rate / speed;
        updates(static_cast<int>(outputFrames / kFramesPerUpdate) + 2);
        return finish();
    }

    // A library of its own plays the signal's file through once, after
    // adjust has set its handle up.
    Capture playedThrough(const Signal& signal, const std::function<void(int)>& adjust, double speed = 1) {
        restart();
        const int handle = loadWave(signal);
        EXPECT_GT(handle, 0);
        adjust(handle);
        return playThrough(handle, signal, speed);
    }

private:
    int files_ = 0, captures_ = 0;
    std::string capture_;
};

// The level a volume gives: the 5000 log10(volume / 255) hundredths of a
// decibel, truncated toward zero.
double volumeDecibels(int volume) { return std::trunc(5000 * std::log10(volume / 255.0)) / 100; }

TEST_F(SoundTest, VolumeSetsTheLevelInHundredthsOfADecibel) {
    struct Case {
        int volume;
        std::optional<double> decibels;  // nothing: silent
    };
    for (const Case& c : {Case{255, 0.0}, Case{128, volumeDecibels(128)}, Case{32, volumeDecibels(32)}, Case{400, 0.0},
                          Case{0, std::nullopt}, Case{-3, std::nullopt}}) {
        SCOPED_TRACE(c.volume);
        const Signal signal = sine(1000, 300);
        const Capture capture =
            playedThrough(signal, [&](int handle) { EXPECT_EQ(dxlib_sound_set_volume(c.volume, handle), 0); });
        const double level = capture.rms(0, 0, signal.frames());
        if (c.decibels) {
            EXPECT_NEAR(decibels(level / rmsOf(signal, 0)), *c.decibels, 0.1);
        } else {
            EXPECT_LT(level, kSilence);
        }
    }
}

// The attenuation of each output channel under a pan, in decibels
// (nothing: silent), from the pan law: the far channel loses |pan| / 100 dB.
std::optional<double> panDecibels(int pan, int channel) {
    pan = std::clamp(pan, -10000, 10000);
    const int away = channel == 0 ? std::max(pan, 0) : -std::min(pan, 0);
    if (away == 10000) return std::nullopt;
    return -away / 100.0;
}

TEST_F(SoundTest, PanAttenuatesTheFarChannelByItsHundredthsOfADecibel) {
    // The stereo sound's channels differ in level, so that a channel that
    // came out on the wrong side would show.
    const std::vector<std::vector<double>> layouts{{kAmplitude}, {kAmplitude, kAmplitude / 2}};
    for (const std::vector<double>& amplitudes : layouts) {
        for (const int pan : {0, 1000, -1000, 10000, -10000, 20000, -20000}) {
            SCOPED_TRACE(testing::Message() << amplitudes.size() << " channels, pan " << pan);
            const Signal signal = sine(1000, 200, amplitudes);
            const Capture capture =
                playedThrough(signal, [&](int handle) { EXPECT_EQ(dxlib_sound_set_pan(pan, handle), 0); });
            for (int channel = 0; channel < 2; ++channel) {
                const double source = rmsOf(signal, std::min(channel, signal.channels - 1));
                const double level = capture.rms(channel, 0, signal.frames());
                if (const std::optional<double> expected = panDecibels(pan, channel)) {
                    EXPECT_NEAR(decibels(level / source), *expected, 0.1) << "channel " << channel;
                } else {
                    EXPECT_LT(level, kSilence) << "channel " << channel;
                }
            }
        }
    }
}

TEST_F(SoundTest, TwiceTheRateHalvesTheLengthAndDoublesThePitch) {
    struct Case {
        int frequency;
        double speed;
    };
    for (const Case& c : {Case{0, 1}, Case{-1, 1}, Case{2 * kOutputRate, 2}, Case{kOutputRate / 2, 0.5}}) {
        SCOPED_TRACE(c.frequency);
        const Signal signal = sine(1000, 400);
        const Capture capture = playedThrough(
            signal, [&](int handle) { EXPECT_EQ(dxlib_sound_set_frequency(c.frequency, handle), 0); }, c.speed);
        const double length = static_cast<double>(signal.frames()) / c.speed;
        EXPECT_NEAR(static_cast<double>(capture.soundingUntil()), length, kFramesPerMillisecond);
        // Rising zero crossings over the first 100 ms: one a cycle.
        EXPECT_NEAR(capture.risingCrossings(0, 0, kOutputRate / 10), 100 * c.speed, 1);
    }
}

TEST_F(SoundTest, AFrequencyBelowMinusOneIsRefused) {
    const int handle = loadWave(sine(1000, 100));
    EXPECT_EQ(dxlib_sound_set_frequency(-2, handle), -1);
}

// Whether the captured frames [at, at + count) of the channel (left unless
// told) are the sound's frames from source on, to within a rounding.
::testing::AssertionResult capturedSpan(const Capture& capture, std::size_t at, const Signal& signal,
                                        std::size_t source, std::size_t count, int channel = 0) {
    for (std::size_t frame = 0; frame < count; ++frame) {
        const double expected = std::round(signal.samples[source + frame] * 32767) / 32768;
        if (at + frame >= capture.frames() || std::abs(capture.at(at + frame, channel) - expected) > 2.0 / 32768)
            return ::testing::AssertionFailure()
                   << "capture frame " << at + frame << " is not sound frame " << source + frame;
    }
    return ::testing::AssertionSuccess();
}

TEST_F(SoundTest, ALoopRepeatsTheMarkedSpan) {
    struct Case {
        int startMs, endMs;    // as set; -1 not set
        int spanFrom, spanTo;  // the span that repeats, in ms
    };
    for (const Case& c : {Case{100, 300, 100, 300}, Case{200, -1, 200, 400}, Case{-1, 150, 0, 150},
                          Case{300, 100, 0, 400}, Case{-1, -1, 0, 400}}) {
        SCOPED_TRACE(testing::Message() << "loop " << c.startMs << " to " << c.endMs);
        restart();
        const Signal signal = noise(400);
        const int handle = loadWave(signal);
        ASSERT_GT(handle, 0);
        ASSERT_EQ(dxlib_sound_set_loop_start_pos(c.startMs, handle), 0);
        ASSERT_EQ(dxlib_sound_set_loop_end_pos(c.endMs, handle), 0);
        ASSERT_EQ(dxlib_sound_play(handle, dxlib_sound_type_loop), 0);
        updates(60);
        EXPECT_EQ(dxlib_sound_busy(handle), 1);
        const Capture capture = finish();
        const std::size_t from = c.spanFrom * kFramesPerMillisecond, to = c.spanTo * kFramesPerMillisecond;
        EXPECT_TRUE(capturedSpan(capture, 0, signal, 0, to));
        for (std::size_t at = to; at + (to - from) <= capture.frames(); at += to - from)
            EXPECT_TRUE(capturedSpan(capture, at, signal, from, to - from));
    }
}

TEST_F(SoundTest, LoopPointsSetWhileItSoundsWaitForTheNextPlay) {
    const Signal signal = noise(400);
    const int handle = loadWave(signal);
    ASSERT_EQ(dxlib_sound_play(handle, dxlib_sound_type_loop), 0);
    updates(6);
    ASSERT_EQ(dxlib_sound_set_loop_start_pos(100, handle), 0);
    ASSERT_EQ(dxlib_sound_set_loop_end_pos(200, handle), 0);
    updates(24);  // 100 ms into the sound, then once to its end and 100 ms again
    ASSERT_EQ(dxlib_sound_stop(handle), 0);
    ASSERT_EQ(dxlib_sound_set_pos(0, handle), 0);
    ASSERT_EQ(dxlib_sound_play(handle, dxlib_sound_type_loop), 0);
    updates(30);
    const Capture capture = finish();
    const std::size_t restart = 30 * kFramesPerUpdate;
    EXPECT_TRUE(capturedSpan(capture, 0, signal, 0, signal.frames()));
    EXPECT_TRUE(capturedSpan(capture, signal.frames(), signal, 0, restart - signal.frames()));
    EXPECT_TRUE(capturedSpan(capture, restart, signal, 0, 200 * kFramesPerMillisecond));
    EXPECT_TRUE(capturedSpan(capture, restart + 200 * kFramesPerMillisecond, signal, 100 * kFramesPerMillisecond,
                             100 * kFramesPerMillisecond));
    EXPECT_EQ(dxlib_sound_set_loop_start_pos(-2, handle), -1);
}

TEST_F(SoundTest, ThePositionIsWhereTheNextPlayStarts) {
    const Signal signal = noise(500);
    const int handle = loadWave(signal);
    ASSERT_GT(handle, 0);
    EXPECT_EQ(dxlib_sound_get_pos(handle), 0);
    EXPECT_EQ(dxlib_sound_get_time_total(handle), 500);
    ASSERT_EQ(dxlib_sound_set_pos(250, handle), 0);
    EXPECT_EQ(dxlib_sound_get_pos(handle), 250);
    ASSERT_EQ(dxlib_sound_set_pos(0, handle), 0);

    // 100 ms in, stopped, resumed: the second play goes on from there.
    ASSERT_EQ(dxlib_sound_play(handle, dxlib_sound_type_background), 0);
    updates(6);
    EXPECT_EQ(dxlib_sound_get_pos(handle), 100);
    ASSERT_EQ(dxlib_sound_stop(handle), 0);
    EXPECT_EQ(dxlib_sound_busy(handle), 0);
    EXPECT_EQ(dxlib_sound_get_pos(handle), 100);
    updates(3);
    ASSERT_EQ(dxlib_sound_play(handle, dxlib_sound_type_background), 0);
    updates(3);
    EXPECT_EQ(dxlib_sound_get_pos(handle), 150);
    // Moving it while it sounds moves the voice.
    ASSERT_EQ(dxlib_sound_set_pos(400, handle), 0);
    EXPECT_EQ(dxlib_sound_get_pos(handle), 400);
    updates(9);  // 100 ms to the end, and 50 ms past it
    EXPECT_EQ(dxlib_sound_busy(handle), 0);
    EXPECT_EQ(dxlib_sound_get_pos(handle), 0);
    // Beyond the end it stops at the last frame; before the start is no
    // position.
    ASSERT_EQ(dxlib_sound_set_pos(9000, handle), 0);
    EXPECT_EQ(dxlib_sound_get_pos(handle), (signal.frames() - 1) * 1000 / kOutputRate);
    EXPECT_EQ(dxlib_sound_set_pos(-1, handle), -1);

    // A play that starts inside the sound fades in over its first mix (one
    // update here), as OpenAL Soft does against the click.
    const Capture capture = finish();
    const std::size_t first = 6 * kFramesPerUpdate, second = 9 * kFramesPerUpdate, moved = 12 * kFramesPerUpdate;
    const std::size_t fade = kFramesPerUpdate;
    EXPECT_TRUE(capturedSpan(capture, 0, signal, 0, first));
    EXPECT_LT(capture.rms(0, first, second), kSilence);
    EXPECT_TRUE(capturedSpan(capture, second + fade, signal, first + fade, moved - second - fade));
    EXPECT_TRUE(capturedSpan(capture, moved + fade, signal, 400 * kFramesPerMillisecond + fade,
                             100 * kFramesPerMillisecond - fade));
}

TEST_F(SoundTest, QuickPlaysSoundOnAsManyVoicesAsTheSoundHas) {
    struct Case {
        bool fromMemory;
        int voices;
    };
    for (const Case& c : {Case{false, 3}, Case{true, 1}}) {
        SCOPED_TRACE(c.fromMemory ? "memory" : "file");
        restart();
        const Signal signal = sine(1000, 200, {kAmplitude / 4});
        const std::vector<unsigned char> bytes = wave(signal);
        const int handle =
            c.fromMemory ? dxlib_sound_load_from_memory(bytes.data(), static_cast<int>(bytes.size())) : load(bytes);
        ASSERT_GT(handle, 0);
        for (int play = 0; play < 4; ++play) ASSERT_EQ(dxlib_sound_play(handle, dxlib_sound_type_background), 0);
        EXPECT_EQ(dxlib_sound_busy(handle), 1);
        const Capture capture = playThrough(handle, signal);
        EXPECT_NEAR(capture.rms(0, 0, signal.frames()) / rmsOf(signal, 0), c.voices, 0.02 * c.voices);
    }
}

TEST_F(SoundTest, AVoiceStillSoundingIsNotRestarted) {
    const Signal signal = noise(300);
    const std::vector<unsigned char> bytes = wave(signal);
    const int handle = dxlib_sound_load_from_memory(bytes.data(), static_cast<int>(bytes.size()));
    ASSERT_EQ(dxlib_sound_play(handle, dxlib_sound_type_background), 0);
    updates(6);
    ASSERT_EQ(dxlib_sound_play(handle, dxlib_sound_type_background), 0);
    const Capture capture = playThrough(handle, signal);
    EXPECT_TRUE(capturedSpan(capture, 0, signal, 0, signal.frames()));
}

TEST_F(SoundTest, TypeNormalReturnsAfterTheSoundsLength) {
    // Lengths in frames that are and are not whole milliseconds.
    for (const int frames : {14400, 14401, 14447}) {
        SCOPED_TRACE(frames);
        restart();
        Signal signal = sine(1000, 300);
        signal.samples.resize(frames, 0.1f);
        const int handle = loadWave(signal);
        ASSERT_GT(handle, 0);
        ASSERT_EQ(dxlib_sound_play(handle, dxlib_sound_type_normal), 0);
        EXPECT_EQ(dxlib_sound_busy(handle), 0);
        // Each millisecond of the wait rendered 48 frames, until the one
        // in which the sound ended.
        const Capture capture = finish();
        EXPECT_GE(capture.frames(), static_cast<std::size_t>(frames));
        EXPECT_LT(capture.frames(), static_cast<std::size_t>(frames + kFramesPerMillisecond));
        EXPECT_EQ(capture.frames() % kFramesPerMillisecond, 0u);
    }
}

TEST_F(SoundTest, TypeNormalReturnsAtOnceOnceTheWindowIsClosed) {
    dxlib_window_exit();
    useScript("1 quit\n");
    start();
    const int handle = loadWave(sine(1000, 1000));
    ASSERT_EQ(dxlib_window_update(), -1);
    ASSERT_EQ(dxlib_sound_play(handle, dxlib_sound_type_normal), 0);
    EXPECT_EQ(dxlib_sound_busy(handle), 1);
    EXPECT_EQ(finish().frames(), static_cast<std::size_t>(kFramesPerUpdate));
}

TEST_F(SoundTest, PlayTypesOtherThanTheThreeAreRefused) {
    const int handle = loadWave(sine(1000, 100));
    for (const int type : {2, 4, -1}) EXPECT_EQ(dxlib_sound_play(handle, type), -1) << type;
    EXPECT_EQ(dxlib_sound_busy(handle), 0);
}

TEST_F(SoundTest, DecodesTheFormatsOfWaveOggAndFlac) {
    struct Case {
        const char* name;
        int format;
        double toleranceDb;  // lossy forms lose some level
        int blockMs = 1;     // ADPCM pads the sound to whole blocks
    };
    const Case cases[] = {
        {"WAVE 8-bit", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 0.1},
        {"WAVE 16-bit", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 0.1},
        {"WAVE 24-bit", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 0.1},
        {"WAVE 32-bit", SF_FORMAT_WAV | SF_FORMAT_PCM_32, 0.1},
        {"WAVE float", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 0.1},
        {"WAVE IMA ADPCM", SF_FORMAT_WAV | SF_FORMAT_IMA_ADPCM, 0.3, 21},
        {"WAVE MS ADPCM", SF_FORMAT_WAV | SF_FORMAT_MS_ADPCM, 0.3, 21},
        {"WAVE u-law", SF_FORMAT_WAV | SF_FORMAT_ULAW, 0.1},
        {"WAVE A-law", SF_FORMAT_WAV | SF_FORMAT_ALAW, 0.1},
        {"Ogg Vorbis", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 0.5},
        {"Ogg Opus", SF_FORMAT_OGG | SF_FORMAT_OPUS, 0.5},
        {"FLAC", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 0.1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        const Signal signal = sine(1000, 500, {kAmplitude, kAmplitude / 2});
        const int handle = load(encode(signal, c.format));
        ASSERT_GT(handle, 0);
        EXPECT_GE(dxlib_sound_get_time_total(handle), 499);
        EXPECT_LE(dxlib_sound_get_time_total(handle), 500 + c.blockMs);
        const Capture capture = playThrough(handle, signal);
        // Away from the edges, where codecs pad and fade.
        for (int channel = 0; channel < 2; ++channel)
            EXPECT_NEAR(decibels(capture.rms(channel, 4800, 19200) / rmsOf(signal, channel)), 0, c.toleranceDb);
    }
}

TEST_F(SoundTest, ASoundOfAnotherRateLastsItsOwnTime) {
    const Signal signal = sine(1000, 300, {kAmplitude}, 22050);
    const int handle = loadWave(signal);
    EXPECT_EQ(dxlib_sound_get_time_total(handle), 300);
    const Capture capture = playThrough(handle, signal);
    EXPECT_NEAR(static_cast<double>(capture.soundingUntil()), 300 * kFramesPerMillisecond, kFramesPerMillisecond);
    EXPECT_NEAR(capture.risingCrossings(0, 0, kOutputRate / 10), 100, 1);
}

// The amplitude of one frequency in the captured frames [from, to) of a
// channel, by Goertzel's algorithm under a Hann window (the same window for
// every capture, so that levels compare).
double toneLevel(const Capture& capture, int channel, double hertz, std::size_t from, std::size_t to) {
    const double step = 2 * std::numbers::pi * hertz / kOutputRate;
    const double coefficient = 2 * std::cos(step);
    double previous = 0, beforePrevious = 0;
    const double count = static_cast<double>(to - from);
    for (std::size_t frame = from; frame < to; ++frame) {
        const double hann = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * static_cast<double>(frame - from) / count);
        const double next = capture.at(frame, channel) * hann + coefficient * previous - beforePrevious;
        beforePrevious = previous;
        previous = next;
    }
    return std::sqrt(previous * previous + beforePrevious * beforePrevious - coefficient * previous * beforePrevious);
}

// Sounds below the output rate are resampled: a band-limited resampler keeps
// their treble where a linear one dulls it (from 44.1 kHz, -3.8 dB at
// 15 kHz; from 22.05 kHz, -5 dB at 7.7 kHz). From 44.1 kHz the level holds
// within 0.5 dB up to 15 kHz. From 22.05 kHz OpenAL Soft 1.19's best sinc
// interpolates between too few filter phases to do as well: it holds within
// 1.5 dB up to 0.7 of the Nyquist frequency.
TEST_F(SoundTest, SoundsBelowTheOutputRateKeepTheirTreble) {
    struct Case {
        int rate;
        double hertz;
        std::optional<double> toleranceDb;  // nothing: above 0.7 of the Nyquist frequency, measured only
    };
    const Case cases[] = {{44100, 5000, 0.5}, {44100, 10000, 0.5}, {44100, 15000, 0.5},
                          {22050, 5000, 1.5}, {22050, 7700, 1.5},  {22050, 10000, std::nullopt}};
    const auto levelOf = [&](int rate, double hertz) {
        restart();
        const Signal signal = sine(hertz, 500, {kAmplitude}, rate);
        const int handle = loadWave(signal);
        EXPECT_GT(handle, 0);
        const Capture capture = playThrough(handle, signal);
        // Away from the start and the end, where the resampler's filter
        // fills and drains.
        return toneLevel(capture, 0, hertz, 4800, 19200);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rate) + " Hz, a tone of " + std::to_string(c.hertz) + " Hz");
        const double loss = decibels(levelOf(c.rate, c.hertz) / levelOf(kOutputRate, c.hertz));
        std::printf("treble: %d Hz sound, %.0f Hz tone: %+.2f dB against 48000 Hz\n", c.rate, c.hertz, loss);
        if (c.toleranceDb) {
            EXPECT_NEAR(loss, 0, *c.toleranceDb);
        }
    }
}

TEST_F(SoundTest, TheLogNamesTheResamplerChosenAtStart) {
    const std::string log = logOfRun([] {});
    EXPECT_NE(log.find("sound: loopback device"), std::string::npos) << log;
    // OpenAL Soft names its sinc resamplers by their order ("23rd order
    // Sinc" in 1.19).
    const std::size_t named = log.find(", resampler ");
    ASSERT_NE(named, std::string::npos) << log;
    EXPECT_NE(log.substr(named, log.find('\n', named) - named).find(" Sinc"), std::string::npos) << log;
    start();
}

// A 16-bit mono WAVE file whose data chunk claims that many bytes.
std::vector<unsigned char> waveClaiming(std::uint32_t dataBytes) {
    std::vector<unsigned char> bytes = wave(sine(1000, 100));
    const auto put = [&](std::size_t at, std::uint32_t value) {
        for (int byte = 0; byte < 4; ++byte) bytes[at + byte] = static_cast<unsigned char>(value >> 8 * byte);
    };
    const std::string text(bytes.begin(), bytes.end());
    const std::size_t data = text.find("data");
    put(4, static_cast<std::uint32_t>(dataBytes + data));
    put(data + 4, dataBytes);
    return bytes;
}

TEST_F(SoundTest, DamagedFilesFailQuicklyWithoutTakingMemory) {
    std::vector<unsigned char> random(4096);
    std::mt19937 generator(3);
    std::generate(random.begin(), random.end(), [&] { return static_cast<unsigned char>(generator()); });
    const std::vector<unsigned char> whole = wave(sine(1000, 300));
    const std::vector<unsigned char> ogg = encode(sine(1000, 300), SF_FORMAT_OGG | SF_FORMAT_VORBIS);
    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
    };
    const Case cases[] = {
        {"empty", {}},
        {"random bytes", random},
        {"WAVE cut in half", {whole.begin(), whole.begin() + static_cast<long>(whole.size() / 2)}},
        {"WAVE cut by a frame", {whole.begin(), whole.end() - 2}},
        {"WAVE header only", {whole.begin(), whole.begin() + 44}},
        {"WAVE claiming 4 GB", waveClaiming(0xFFFFFFF0)},
        {"Ogg cut in half", {ogg.begin(), ogg.begin() + static_cast<long>(ogg.size() / 2)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rusage before{}, after{};
        getrusage(RUSAGE_SELF, &before);
        EXPECT_EQ(load(c.bytes), -1);
        EXPECT_EQ(dxlib_sound_load_from_memory(c.bytes.data(), static_cast<int>(c.bytes.size())), -1);
        getrusage(RUSAGE_SELF, &after);
        EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 16 * 1024) << "kilobytes";
    }
    EXPECT_GT(load(whole), 0);
}

// An Ogg file cut anywhere decodes to the pages left, which libsndfile
// reports as the whole sound.
TEST_F(SoundTest, AnOggFileCutShortIsRefusedAsSuch) {
    const std::vector<unsigned char> ogg = encode(sine(1000, 2500), SF_FORMAT_OGG | SF_FORMAT_VORBIS);
    const auto cutTo = [&](std::size_t size) { return write({ogg.begin(), ogg.begin() + static_cast<long>(size)}); };
    const std::string half = cutTo(ogg.size() / 2);
    const std::string threeQuarters = cutTo(ogg.size() * 3 / 4);
    const std::string nearlyWhole = cutTo(ogg.size() - 300);
    std::vector<tovra::test::LoadFailure> failures;
    for (const auto& [name, path] :
         {std::pair{"half", half}, {"three quarters", threeQuarters}, {"300 bytes short", nearlyWhole}}) {
        failures.push_back({name, [path] { return dxlib_sound_load(path.c_str()); },
                            "sound \"" + path + "\" not loaded: damaged (cut short)"});
    }
    expectEachLoadLogsItsLine(failures);
    start();
    const int whole = load(ogg);
    ASSERT_GT(whole, 0);
    EXPECT_NEAR(dxlib_sound_get_time_total(whole), 2500, 1);
}

// libsndfile estimates an MP3's frames from its first frames and its size:
// for sox's 44.1 kHz files, a few hundred more than it decodes.
TEST_F(SoundTest, AnMp3MadeBySoxLoadsWithTheLengthDecoded) {
    if (std::system("sox -h 2>/dev/null | grep -q 'AUDIO FILE FORMATS:.* mp3'") != 0) {
        GTEST_SKIP() << "sox cannot write MP3 here (sox and libsox-fmt-mp3)";
    }
    const Signal signal = sine(1000, 2500, {kAmplitude, kAmplitude}, 44100);
    const std::string source = file("source.wav");
    ASSERT_TRUE(tovra::test::writeFile(source, wave(signal)));
    const std::string mp3 = file("made.mp3");
    ASSERT_EQ(std::system(("sox '" + source + "' '" + mp3 + "'").c_str()), 0);
    const int handle = dxlib_sound_load(mp3.c_str());
    ASSERT_GT(handle, 0);
    // The encoder's delay and padding come and go by a frame of 1152 samples.
    EXPECT_NEAR(dxlib_sound_get_time_total(handle), 2500, 60);
    const Capture capture = playThrough(handle, signal);
    EXPECT_NEAR(decibels(capture.rms(0, 4800, 96000) / rmsOf(signal, 0)), 0, 0.5);
}

std::vector<unsigned char> cut(const std::vector<unsigned char>& bytes, std::size_t size) {
    return {bytes.begin(), bytes.begin() + static_cast<long>(std::min(size, bytes.size()))};
}

void putLittle32(std::vector<unsigned char>& bytes, std::size_t at, std::uint32_t value) {
    for (int byte = 0; byte < 4; ++byte) bytes[at + byte] = static_cast<unsigned char>(value >> 8 * byte);
}

// Older tools ended a WAVE file with an odd data chunk and no pad byte
// after it; its RIFF length then counts the pad byte or not.
TEST_F(SoundTest, AWaveWhoseOddLastChunkHasNoPadByteLoadsWhole) {
    // A square wave at the output rate: every frame is loud, none is
    // resampled, and the last one captured is the file's last.
    Signal odd{kOutputRate, 1, {}};
    for (int frame = 0; frame < 1963; ++frame) odd.samples.push_back(frame / 24 % 2 ? kAmplitude : -kAmplitude);
    const std::vector<unsigned char> padded = encode(odd, SF_FORMAT_WAV | SF_FORMAT_PCM_U8);
    ASSERT_EQ(padded.size() % 2, 0u);
    ASSERT_EQ(padded.back(), 0) << "libsndfile writes the pad byte";
    std::vector<unsigned char> unpadded = cut(padded, padded.size() - 1);
    std::vector<unsigned char> riffWithoutPad = unpadded;
    putLittle32(riffWithoutPad, 4, static_cast<std::uint32_t>(riffWithoutPad.size() - 8));
    // The data chunk itself short by a byte has been cut.
    const std::vector<unsigned char> shortData = cut(padded, padded.size() - 2);
    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
        bool loads;
    };
    for (const Case& c : {Case{"with its pad byte", padded, true}, Case{"RIFF length counting the pad", unpadded, true},
                          Case{"RIFF length without the pad", riffWithoutPad, true},
                          Case{"data chunk a byte short", shortData, false}}) {
        SCOPED_TRACE(c.name);
        const int fromFile = load(c.bytes);
        const int fromMemory = dxlib_sound_load_from_memory(c.bytes.data(), static_cast<int>(c.bytes.size()));
        if (!c.loads) {
            EXPECT_EQ(fromFile, -1);
            EXPECT_EQ(fromMemory, -1);
            continue;
        }
        ASSERT_GT(fromFile, 0);
        ASSERT_GT(fromMemory, 0);
        EXPECT_EQ(dxlib_sound_get_time_total(fromFile), 1963 * 1000 / kOutputRate);
        EXPECT_EQ(dxlib_sound_get_time_total(fromMemory), 1963 * 1000 / kOutputRate);
    }
    const int handle = load(unpadded);
    const Capture capture = playThrough(handle, odd);
    EXPECT_EQ(capture.soundingUntil(), 1963u);
}

// Each container whose header states its length, cut to half: libsndfile
// would read the half that is left as the whole sound.
TEST_F(SoundTest, FilesThatHoldLessThanTheirHeaderStatesAreRefusedAsCutShort) {
    // Mono, which 8SVX holds alone.
    const Signal signal = sine(1000, 500);
    struct Case {
        const char* name;
        int format;
        int wholeMs = 500;  // Psion's A-law is 8 kHz, and plays 6 times longer
    };
    const Case cases[] = {
        {"WAVE", SF_FORMAT_WAV | SF_FORMAT_PCM_16},
        {"WAVE IMA ADPCM", SF_FORMAT_WAV | SF_FORMAT_IMA_ADPCM},
        {"RF64", SF_FORMAT_RF64 | SF_FORMAT_PCM_16},
        {"Wave64", SF_FORMAT_W64 | SF_FORMAT_PCM_16},
        {"Wave64 MS ADPCM", SF_FORMAT_W64 | SF_FORMAT_MS_ADPCM},
        {"AU", SF_FORMAT_AU | SF_FORMAT_PCM_16},
        {"AU u-law", SF_FORMAT_AU | SF_FORMAT_ULAW},
        {"AIFF", SF_FORMAT_AIFF | SF_FORMAT_PCM_16},
        {"8SVX", SF_FORMAT_SVX | SF_FORMAT_PCM_S8},
        {"Creative Voice", SF_FORMAT_VOC | SF_FORMAT_PCM_16},
        {"AVR", SF_FORMAT_AVR | SF_FORMAT_PCM_16},
        {"NIST SPHERE", SF_FORMAT_NIST | SF_FORMAT_PCM_16},
        {"MPC 2000", SF_FORMAT_MPC2K | SF_FORMAT_PCM_16},
        {"Psion A-law", SF_FORMAT_WVE | SF_FORMAT_ALAW, 3000},
        {"RIFX", SF_FORMAT_WAV | SF_FORMAT_PCM_16 | SF_ENDIAN_BIG},
    };
    std::vector<tovra::test::LoadFailure> failures;
    std::vector<std::string> wholes;
    for (const Case& c : cases) {
        const std::vector<unsigned char> whole = encode(signal, c.format);
        ASSERT_FALSE(whole.empty()) << c.name;
        wholes.push_back(write(whole));
        const std::string half = write(cut(whole, whole.size() / 2));
        failures.push_back({c.name, [half] { return dxlib_sound_load(half.c_str()); },
                            "sound \"" + half + "\" not loaded: damaged (cut short: its header claims"});
    }
    expectEachLoadLogsItsLine(failures);
    start();
    for (std::size_t index = 0; index < wholes.size(); ++index) {
        SCOPED_TRACE(cases[index].name);
        const int handle = dxlib_sound_load(wholes[index].c_str());
        ASSERT_GT(handle, 0);
        EXPECT_NEAR(dxlib_sound_get_time_total(handle), cases[index].wholeMs, 12);
    }
}

// The codecs that pad their last block: sox writes the sound's own length
// in the fact chunk, libsndfile would play the padding too.
TEST_F(SoundTest, BlockCodecsPlayTheLengthTheirFactChunkStates) {
    if (std::system("sox --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "no sox here";
    // 8,711 frames at 8 kHz: 1,088.875 ms, in no whole number of blocks.
    Signal signal = sine(440, 0, {kAmplitude}, 8000);
    for (int frame = 0; frame < 8711; ++frame)
        signal.samples.push_back(
            static_cast<float>(kAmplitude * std::sin(2 * std::numbers::pi * 440 * frame / 8000.0)));
    const std::string source = file("source.wav");
    ASSERT_TRUE(tovra::test::writeFile(source, wave(signal)));
    for (const char* encoding : {"gsm-full-rate", "ima-adpcm", "ms-adpcm"}) {
        SCOPED_TRACE(encoding);
        const std::string made = file(std::string(encoding) + ".wav");
        ASSERT_EQ(std::system(("sox '" + source + "' -e " + encoding + " '" + made + "'").c_str()), 0);
        SF_INFO info{};
        SNDFILE* padded = sf_open(made.c_str(), SFM_READ, &info);
        ASSERT_NE(padded, nullptr);
        sf_close(padded);
        EXPECT_GT(info.frames, 8711) << "the blocks hold more than the sound";
        const int handle = dxlib_sound_load(made.c_str());
        ASSERT_GT(handle, 0);
        EXPECT_EQ(dxlib_sound_get_time_total(handle), 1088);
    }
}

// Random bytes between MPEG audio frame headers: mpg123 complains of each
// frame on stderr.
std::vector<unsigned char> damagedMp3() {
    std::vector<unsigned char> bytes;
    std::mt19937 generator(11);
    for (int frame = 0; frame < 400; ++frame) {
        // MPEG-1 layer III, 128 kbit/s, 44.1 kHz: 417 bytes a frame.
        for (const unsigned char header : {0xFF, 0xFB, 0x90, 0x64}) bytes.push_back(header);
        for (int byte = 4; byte < 417; ++byte) bytes.push_back(static_cast<unsigned char>(generator()));
    }
    return bytes;
}

TEST_F(SoundTest, TheDecodersMessagesStayOffStandardError) {
    const std::vector<unsigned char> ogg = encode(sine(1000, 2000), SF_FORMAT_OGG | SF_FORMAT_VORBIS);
    const std::vector<unsigned char> mp3 = damagedMp3();
    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
    };
    for (const Case& c : {Case{"damaged MP3", mp3}, Case{"Ogg cut short", cut(ogg, ogg.size() / 2)},
                          Case{"Ogg cut inside its headers", cut(ogg, 200)}}) {
        SCOPED_TRACE(c.name);
        const std::string path = write(c.bytes);
        ::testing::internal::CaptureStderr();
        const int fromFile = dxlib_sound_load(path.c_str());
        const int fromMemory = dxlib_sound_load_from_memory(c.bytes.data(), static_cast<int>(c.bytes.size()));
        const std::string told = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(told, "");
        // Whether they load is the decoder's affair; what they write is not
        // the program's console's.
        if (fromFile > 0) dxlib_sound_free(fromFile);
        if (fromMemory > 0) dxlib_sound_free(fromMemory);
    }
}

// Nothing that was not played is in a capture, and nothing in it but what
// was played: the loopback device mixes without dither.
TEST_F(SoundTest, CapturesHoldSilenceAsZerosAndTheSameSoundsAsTheSameBytes) {
    updates(60);
    const Capture silence = finish();
    ASSERT_EQ(silence.frames(), 60u * kFramesPerUpdate);
    EXPECT_EQ(std::count(silence.samples.begin(), silence.samples.end(), 0),
              static_cast<std::ptrdiff_t>(silence.samples.size()));
    const std::vector<unsigned char> music = wave(sine(440, 700, {kAmplitude, kAmplitude / 3}, 44100));
    const std::vector<unsigned char> effect = wave(noise(200));
    std::vector<std::string> paths;
    const auto scripted = [&] {
        restart();
        paths.push_back(capturePath());
        const int first = load(music);
        const int second = load(effect);
        dxlib_sound_set_pan(-2500, first);
        dxlib_sound_set_volume(180, second);
        dxlib_sound_set_frequency(52000, second);
        dxlib_sound_set_loop_start_pos(100, first);
        dxlib_sound_play(first, dxlib_sound_type_loop);
        updates(7);
        dxlib_sound_play(second, dxlib_sound_type_background);
        dxlib_sound_play(second, dxlib_sound_type_background);
        updates(50);
        dxlib_sound_stop(first);
        updates(5);
        return finish();
    };
    const Capture once = scripted();
    const Capture again = scripted();
    ASSERT_EQ(once.frames(), 62u * kFramesPerUpdate);
    EXPECT_GT(once.rms(0, 0, once.frames()), kAmplitude / 4);
    EXPECT_TRUE(once.samples == again.samples);
    const auto bytesOf = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::vector<char>(std::istreambuf_iterator<char>(in), {});
    };
    EXPECT_TRUE(bytesOf(paths[0]) == bytesOf(paths[1])) << "the capture files differ";
    // After the last sound stopped, zeros again.
    EXPECT_EQ(std::count(once.samples.end() - 2 * kFramesPerUpdate, once.samples.end(), 0), 2 * kFramesPerUpdate);
    start();
}

TEST_F(SoundTest, MissingFilesAndBadArgumentsGiveMinusOne) {
    EXPECT_EQ(dxlib_sound_load(file("none.wav").c_str()), -1);
    EXPECT_EQ(dxlib_sound_load(nullptr), -1);
    const std::vector<unsigned char> bytes = wave(sine(1000, 100));
    EXPECT_EQ(dxlib_sound_load_from_memory(nullptr, 100), -1);
    EXPECT_EQ(dxlib_sound_load_from_memory(bytes.data(), 0), -1);
    EXPECT_EQ(dxlib_sound_load_from_memory(bytes.data(), -5), -1);
}

TEST_F(SoundTest, EachFailedLoadLogsTheSoundAndWhy) {
    const std::vector<unsigned char> text = {'h', 'e', 'l', 'l', 'o', '\n'};
    const std::vector<unsigned char> whole = wave(sine(1000, 300));
    const std::vector<unsigned char> half(whole.begin(), whole.begin() + static_cast<long>(whole.size() / 2));
    const std::string missing = file("none.wav");
    const std::string textFile = write(text);
    const std::string halfFile = write(half);
    const std::string surround = write(wave(sine(1000, 100, {kAmplitude, kAmplitude, kAmplitude})));
    expectEachLoadLogsItsLine({
        {"missing file", [&] { return dxlib_sound_load(missing.c_str()); },
         "sound \"" + missing + "\" not loaded: not found"},
        {"text file", [&] { return dxlib_sound_load(textFile.c_str()); },
         "sound \"" + textFile + "\" not loaded: not a sound"},
        {"WAVE cut in half", [&] { return dxlib_sound_load(halfFile.c_str()); },
         "sound \"" + halfFile + "\" not loaded: damaged"},
        {"three channels", [&] { return dxlib_sound_load(surround.c_str()); },
         "sound \"" + surround + "\" not loaded: 3 channels, where mono and stereo play"},
        {"text in memory", [&] { return dxlib_sound_load_from_memory(text.data(), int(text.size())); },
         "sound from memory (6 bytes) not loaded: not a sound"},
        {"no bytes", [&] { return dxlib_sound_load_from_memory(whole.data(), 0); },
         "sound from memory (0 bytes) not loaded: no data"},
    });
    start();
}

TEST_F(SoundTest, ThePositionFollowsTheVoiceStartedLastAmongThoseSounding) {
    const Signal signal = noise(300);
    const int handle = loadWave(signal);
    ASSERT_EQ(dxlib_sound_play(handle, dxlib_sound_type_loop), 0);
    updates(6);
    // The second voice starts where the first stands, 100 ms in, and ends
    // 200 ms later while the first goes round again.
    ASSERT_EQ(dxlib_sound_play(handle, dxlib_sound_type_background), 0);
    updates(6);
    EXPECT_EQ(dxlib_sound_get_pos(handle), 200);
    updates(12);
    EXPECT_EQ(dxlib_sound_busy(handle), 1);
    EXPECT_EQ(dxlib_sound_get_pos(handle), 100);
    // Moving it moves the voice that still sounds.
    ASSERT_EQ(dxlib_sound_set_pos(250, handle), 0);
    updates(3);
    EXPECT_EQ(dxlib_sound_get_pos(handle), 0);
    EXPECT_EQ(dxlib_sound_busy(handle), 1);
    ASSERT_EQ(dxlib_sound_stop(handle), 0);
    EXPECT_EQ(dxlib_sound_get_pos(handle), 0);
}

// Peak and present resident memory of the process, in bytes.
std::int64_t statusBytes(const char* field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind(field, 0) == 0) return std::stoll(line.substr(std::string(field).size() + 1)) * 1024;
    }
    return -1;
}
std::int64_t peakResident() { return statusBytes("VmHWM"); }
// What memory freed before was given back first, so that a new allocation
// that reuses it shows.
std::int64_t resident() {
    malloc_trim(0);
    return statusBytes("VmRSS");
}

constexpr std::int64_t kMegabyte = 1 << 20;
constexpr std::int64_t kDecodedBound = 256 * kMegabyte;

// An 8-bit mono WAVE header for that many frames at 8 kHz.
std::vector<unsigned char> eightBitWaveHeader(std::uint32_t frames) {
    std::vector<unsigned char> header(44);
    const auto put = [&](std::size_t at, std::uint32_t value, int bytes) {
        for (int byte = 0; byte < bytes; ++byte) header[at + byte] = static_cast<unsigned char>(value >> 8 * byte);
    };
    std::memcpy(&header[0], "RIFF", 4);
    put(4, 36 + frames, 4);
    std::memcpy(&header[8], "WAVEfmt ", 8);
    put(16, 16, 4), put(20, 1, 2), put(22, 1, 2), put(24, 8000, 4), put(28, 8000, 4), put(32, 1, 2), put(34, 8, 2);
    std::memcpy(&header[36], "data", 4);
    put(40, frames, 4);
    return header;
}

// Silence in Ogg Vorbis, 44.1 kHz mono, of about that many frames.
std::vector<unsigned char> silentOgg(std::int64_t frames) {
    Signal shortSilence{44100, 1, std::vector<float>(44100 * 3, 0.0f)};
    return tovra::test::lengthenedSilentOgg(encode(shortSilence, SF_FORMAT_OGG | SF_FORMAT_VORBIS), frames);
}

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

TEST_F(SoundTest, SoundsLongerThanTheBoundDecodedAreRefusedFromTheirHeader) {
    // 250,000,000 frames of 8 bits (a file under the whole-file bound, 500
    // MB decoded) in a zip of a few hundred kilobytes, and two hours of
    // silence (635 MB decoded) in about two megabytes.
    const std::string archive = file("long.zip");
    const std::uint32_t waveFrames = 250'000'000;
    ASSERT_TRUE(tovra::test::writeDeflatedZip(
        archive, "long.wav", tovra::test::headerThenFill(eightBitWaveHeader(waveFrames), 44 + waveFrames, 0x80)));
    const std::vector<unsigned char> ogg = silentOgg(std::int64_t{2} * 3600 * 44100);
    ASSERT_FALSE(ogg.empty());
    const std::string oggPath = write(ogg);
    const std::string wavePath = file("long/long.wav");
    std::printf("fixtures: %.0f KB zip, %.0f KB Ogg\n", std::filesystem::file_size(archive) / 1e3, ogg.size() / 1e3);
    std::vector<tovra::test::LoadFailure> failures;
    for (const std::string* path : {&wavePath, &oggPath}) {
        failures.push_back({path == &wavePath ? "WAVE in a zip" : "Ogg",
                            [path] {
                                const auto start = std::chrono::steady_clock::now();
                                const int handle = dxlib_sound_load(path->c_str());
                                std::printf("%s: %d after %.2f s, peak resident %.0f MB\n", path->c_str(), handle,
                                            secondsSince(start), static_cast<double>(peakResident()) / kMegabyte);
                                return handle;
                            },
                            "sound \"" + *path + "\" not loaded: larger than 256 MB decoded"});
    }
    expectEachLoadLogsItsLine(failures);
#ifndef __SANITIZE_ADDRESS__
    EXPECT_LT(peakResident(), 300 * kMegabyte);
#endif
    start();
}

TEST_F(SoundTest, ASoundJustUnderTheBoundLoadsAndKeepsTwoBytesASample) {
    const std::vector<unsigned char> ogg = silentOgg(kDecodedBound / 2 - 44100);
    ASSERT_FALSE(ogg.empty());
    const std::string path = write(ogg);
    const std::int64_t before = resident();
    const auto started = std::chrono::steady_clock::now();
    const int handle = dxlib_sound_load(path.c_str());
    const double seconds = secondsSince(started);
    ASSERT_GT(handle, 0);
    const std::int64_t kept = resident() - before;
    const std::int64_t peak = peakResident() - before;
    const double frames = dxlib_sound_get_time_total(handle) * 44.1;
    std::printf("%.0f frames loaded in %.2f s: %.1f MB kept, %.1f MB at the peak\n", frames, seconds,
                static_cast<double>(kept) / kMegabyte, static_cast<double>(peak) / kMegabyte);
    EXPECT_GT(frames, (kDecodedBound / 2 - 2 * 44100));
#ifndef __SANITIZE_ADDRESS__
    EXPECT_LT(static_cast<double>(kept), 2 * frames * 1.05);
    EXPECT_LT(static_cast<double>(peak), 2 * frames * 1.5);
#endif
}

TEST_F(SoundTest, LoadsKeepTwoBytesASampleOfEachChannelAndShareTheSameBytes) {
    // A minute at 44.1 kHz, mono and stereo, as Ogg Vorbis: the file's own
    // bytes are small beside its samples.
    struct Case {
        const char* name;
        std::vector<double> amplitudes;
    };
    for (const Case& c : {Case{"mono", {kAmplitude}}, Case{"stereo", {kAmplitude, kAmplitude / 2}}}) {
        SCOPED_TRACE(c.name);
        restart();
        const Signal signal = sine(440, 60'000, c.amplitudes, 44100);
        const std::string path = write(encode(signal, SF_FORMAT_OGG | SF_FORMAT_VORBIS));
        // What the first load of all sets up once is not the sound's.
        ASSERT_EQ(
            dxlib_sound_free(load(encode(sine(440, 1000, c.amplitudes, 44100), SF_FORMAT_OGG | SF_FORMAT_VORBIS))), 0);
        const double stated = 2.0 * static_cast<double>(signal.samples.size());
        const std::int64_t before = resident();
        std::vector<int> handles;
        for (int load = 1; load <= 3; ++load) {
            handles.push_back(dxlib_sound_load(path.c_str()));
            ASSERT_GT(handles.back(), 0);
            const double kept = static_cast<double>(resident() - before);
            std::printf("%s, %d loads: %.2f MB kept, %.2f MB stated for one\n", c.name, load, kept / kMegabyte,
                        stated / kMegabyte);
#ifndef __SANITIZE_ADDRESS__
            // AddressSanitizer holds freed memory back, which the figure
            // would count.
            EXPECT_GT(kept, 0.9 * stated);
            EXPECT_LT(kept, 1.2 * stated);
#endif
        }
    }
}

TEST_F(SoundTest, SoundsOfTheSameBytesKeepTheirOwnSettingsAndOutliveEachOther) {
    // Both play the same noise: the looping one on the left alone, the
    // other on the right alone until it is released.
    const Signal signal = noise(400);
    const std::vector<unsigned char> bytes = wave(signal);
    const int looping = load(bytes);
    const int once = dxlib_sound_load_from_memory(bytes.data(), static_cast<int>(bytes.size()));
    ASSERT_GT(looping, 0);
    ASSERT_GT(once, 0);
    ASSERT_EQ(dxlib_sound_set_pan(-10000, looping), 0);
    ASSERT_EQ(dxlib_sound_set_pan(10000, once), 0);
    ASSERT_EQ(dxlib_sound_set_loop_start_pos(100, looping), 0);
    ASSERT_EQ(dxlib_sound_set_loop_end_pos(300, looping), 0);
    ASSERT_EQ(dxlib_sound_play(looping, dxlib_sound_type_loop), 0);
    ASSERT_EQ(dxlib_sound_play(once, dxlib_sound_type_background), 0);
    updates(12);
    ASSERT_EQ(dxlib_sound_free(once), 0);
    updates(36);
    EXPECT_EQ(dxlib_sound_busy(looping), 1);
    const Capture capture = finish();
    const std::size_t freed = 12 * kFramesPerUpdate;
    EXPECT_TRUE(capturedSpan(capture, 0, signal, 0, 300 * kFramesPerMillisecond));
    for (std::size_t at = 300 * kFramesPerMillisecond; at + 200 * kFramesPerMillisecond <= capture.frames();
         at += 200 * kFramesPerMillisecond)
        EXPECT_TRUE(capturedSpan(capture, at, signal, 100 * kFramesPerMillisecond, 200 * kFramesPerMillisecond));
    EXPECT_GT(capture.rms(1, 0, freed), kAmplitude / 4);
    EXPECT_LT(capture.rms(1, freed, capture.frames()), kSilence);
}

// Loads of the same bytes share one copy of the samples, and OpenAL keeps
// loop points with the samples: a sound that changes its loop must not
// change another's, nor that of a load that comes after it.
TEST_F(SoundTest, EachLoadOfTheSameBytesPlaysItsOwnLoop) {
    const Signal signal = noise(400);
    const std::vector<unsigned char> bytes = wave(signal);
    const std::size_t ms = kFramesPerMillisecond;
    struct Case {
        const char* name;
        bool otherPlaysMeanwhile;  // or the looped sound holds the samples alone
    };
    for (const Case& c : {Case{"while another load of them plays", true}, Case{"as their only holder", false}}) {
        SCOPED_TRACE(c.name);
        restart();
        // On the right, the other load and then the later one; on the
        // left the sound that loops over 100 to 300 ms.
        const int other = c.otherPlaysMeanwhile ? load(bytes) : -1;
        if (c.otherPlaysMeanwhile) {
            ASSERT_EQ(dxlib_sound_set_pan(10000, other), 0);
            ASSERT_EQ(dxlib_sound_play(other, dxlib_sound_type_loop), 0);
        }
        const int looped = load(bytes);
        ASSERT_EQ(dxlib_sound_set_pan(-10000, looped), 0);
        ASSERT_EQ(dxlib_sound_set_loop_start_pos(100, looped), 0);
        ASSERT_EQ(dxlib_sound_set_loop_end_pos(300, looped), 0);
        ASSERT_EQ(dxlib_sound_play(looped, dxlib_sound_type_loop), 0);
        updates(12);
        if (c.otherPlaysMeanwhile) {
            ASSERT_EQ(dxlib_sound_stop(other), 0);
        }
        const int later = load(bytes);
        ASSERT_EQ(dxlib_sound_set_pan(10000, later), 0);
        ASSERT_EQ(dxlib_sound_play(later, dxlib_sound_type_loop), 0);
        updates(48);
        const Capture capture = finish();
        EXPECT_TRUE(capturedSpan(capture, 0, signal, 0, 300 * ms, 0));
        for (std::size_t at = 300 * ms; at + 200 * ms <= capture.frames(); at += 200 * ms)
            EXPECT_TRUE(capturedSpan(capture, at, signal, 100 * ms, 200 * ms, 0)) << "left at " << at;
        const std::size_t laterStart = 12 * kFramesPerUpdate;
        if (c.otherPlaysMeanwhile) {
            EXPECT_TRUE(capturedSpan(capture, 0, signal, 0, laterStart, 1));
        }
        for (std::size_t at = laterStart; at + 400 * ms <= capture.frames(); at += 400 * ms)
            EXPECT_TRUE(capturedSpan(capture, at, signal, 0, 400 * ms, 1)) << "right at " << at;
    }
}

// Loaded sounds hold no OpenAL source: ten thousand loads of one file take
// ten thousand handles, and each plays.
TEST_F(SoundTest, TenThousandLoadsOfOneFileLoadAndPlay) {
    const std::string path = write(wave(sine(1000, 50)));
    std::vector<int> handles;
    for (int index = 0; index < 10'000; ++index) {
        handles.push_back(dxlib_sound_load(path.c_str()));
        ASSERT_GT(handles.back(), 0) << "load " << index;
    }
    // A hundred at a time, which end within four updates and give their
    // voices back.
    constexpr std::size_t kAtOnce = 100;
    for (std::size_t first = 0; first < handles.size(); first += kAtOnce) {
        for (std::size_t index = first; index < first + kAtOnce; ++index)
            ASSERT_EQ(dxlib_sound_play(handles[index], dxlib_sound_type_background), 0) << "play " << index;
        for (std::size_t index = first; index < first + kAtOnce; ++index)
            ASSERT_EQ(dxlib_sound_busy(handles[index]), 1) << "play " << index;
        updates(4);
        for (std::size_t index = first; index < first + kAtOnce; ++index)
            ASSERT_EQ(dxlib_sound_busy(handles[index]), 0) << "play " << index;
    }
    for (const int handle : handles) ASSERT_EQ(dxlib_sound_free(handle), 0);
}

constexpr int kVoices = 512;

std::vector<int> loadFromMemory(const std::vector<unsigned char>& bytes, int count) {
    std::vector<int> handles;
    for (int index = 0; index < count; ++index)
        handles.push_back(dxlib_sound_load_from_memory(bytes.data(), static_cast<int>(bytes.size())));
    return handles;
}

int busyCount(const std::vector<int>& handles, std::size_t from, std::size_t to) {
    int busy = 0;
    for (std::size_t index = from; index < to; ++index) busy += dxlib_sound_busy(handles[index]) == 1;
    return busy;
}

// With every voice sounding, a new play cuts the one-shot started longest
// ago; when every voice repeats it fails, and the log says why.
TEST_F(SoundTest, APlayBeyondTheVoicesCutsTheOldestOneShotButNeverALoop) {
    const std::vector<unsigned char> bytes = wave(sine(1000, 2000));
    std::vector<int> sounds = loadFromMemory(bytes, kVoices + 2);
    ASSERT_GT(sounds.back(), 0);
    for (int index = 0; index < kVoices; ++index)
        ASSERT_EQ(dxlib_sound_play(sounds[index], dxlib_sound_type_background), 0);
    updates(1);
    ASSERT_EQ(dxlib_sound_play(sounds[kVoices], dxlib_sound_type_background), 0);
    EXPECT_EQ(dxlib_sound_busy(sounds[0]), 0) << "the oldest one-shot is cut";
    EXPECT_EQ(busyCount(sounds, 1, kVoices + 1), kVoices);
    // The cut play is over, as if it had ended: it plays again from 0.
    EXPECT_EQ(dxlib_sound_get_pos(sounds[0]), 0);
    for (const int sound : sounds) ASSERT_EQ(dxlib_sound_stop(sound), 0);

    for (int index = 0; index < kVoices; ++index) ASSERT_EQ(dxlib_sound_play(sounds[index], dxlib_sound_type_loop), 0);
    EXPECT_EQ(dxlib_sound_play(sounds[kVoices], dxlib_sound_type_background), -1);
    EXPECT_EQ(dxlib_sound_play(sounds[kVoices], dxlib_sound_type_loop), -1);
    EXPECT_EQ(busyCount(sounds, 0, kVoices), kVoices);
    // One loop stopped leaves a voice, and the one-shot that takes it is
    // the one cut next, whatever the loops' age.
    ASSERT_EQ(dxlib_sound_stop(sounds[5]), 0);
    ASSERT_EQ(dxlib_sound_play(sounds[kVoices], dxlib_sound_type_background), 0);
    updates(1);
    ASSERT_EQ(dxlib_sound_play(sounds[kVoices + 1], dxlib_sound_type_background), 0);
    EXPECT_EQ(dxlib_sound_busy(sounds[kVoices]), 0);
    EXPECT_EQ(dxlib_sound_busy(sounds[kVoices + 1]), 1);
    EXPECT_EQ(busyCount(sounds, 0, kVoices), kVoices - 1);
    // All loops again; a sound released gives its voice back.
    ASSERT_EQ(dxlib_sound_play(sounds[5], dxlib_sound_type_loop), 0);
    EXPECT_EQ(dxlib_sound_busy(sounds[kVoices + 1]), 0);
    EXPECT_EQ(dxlib_sound_play(sounds[kVoices], dxlib_sound_type_loop), -1);
    ASSERT_EQ(dxlib_sound_free(sounds[7]), 0);
    EXPECT_EQ(dxlib_sound_play(sounds[kVoices], dxlib_sound_type_loop), 0);
    EXPECT_EQ(busyCount(sounds, kVoices - 4, kVoices + 1), 5);

    const std::string log = logOfRun([&] {
        sounds = loadFromMemory(bytes, kVoices + 1);
        for (int index = 0; index < kVoices; ++index) dxlib_sound_play(sounds[index], dxlib_sound_type_loop);
        EXPECT_EQ(dxlib_sound_play(sounds[kVoices], dxlib_sound_type_background), -1);
    });
    EXPECT_NE(log.find("sound " + std::to_string(sounds[kVoices]) + " not played: all 512 voices sound, and repeat"),
              std::string::npos)
        << log;
    start();
}

// Voices sounding at once all reach the mix: n plays of one sound, started
// together, sum to n times its level.
TEST_F(SoundTest, AsManyVoicesAsThereAreMixAtOnce) {
    const Signal signal = sine(1000, 300, {0.5 / kVoices});
    const std::vector<unsigned char> bytes = wave(signal);
    for (const int count : {1, 256, kVoices}) {
        SCOPED_TRACE(testing::Message() << count << " voices");
        restart();
        const std::vector<int> sounds = loadFromMemory(bytes, count);
        for (const int sound : sounds) ASSERT_EQ(dxlib_sound_play(sound, dxlib_sound_type_background), 0);
        updates(12);
        EXPECT_EQ(busyCount(sounds, 0, sounds.size()), count);
        const Capture capture = finish();
        const double level = capture.rms(0, 1000, 12000) / (count * rmsOf(signal, 0));
        EXPECT_NEAR(decibels(level), 0, count == 1 ? 0.1 : 0.05);
    }
    start();
}

TEST_F(SoundTest, ACaptureThatCannotBeWrittenToItsEndIsReportedAndRemoved) {
    dxlib_window_exit();
    const std::string path = file("sound.wav");
    ASSERT_TRUE(tovra::test::writeFile(path, wave(sine(1000, 2000))));
    const std::string capture = file("full.wav");
    setenv("TOVRA_MEDIA_AUDIO_CAPTURE", capture.c_str(), 1);
    ::testing::internal::CaptureStderr();
    {
        // A second of capture fills the 64 KB that the disk has.
        const tovra::test::FileSizeLimit fullDisk(64 * 1024);
        ASSERT_EQ(init(32, 24), 0);
        const int handle = dxlib_sound_load(path.c_str());
        ASSERT_EQ(dxlib_sound_play(handle, dxlib_sound_type_background), 0);
        updates(60);
        EXPECT_EQ(dxlib_sound_busy(handle), 1);
        dxlib_window_exit();
    }
    const std::string told = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(std::filesystem::exists(capture));
    EXPECT_NE(told.find("tovra_media: audio capture " + capture + " could not be written"), std::string::npos) << told;
    EXPECT_EQ(told.find("audio capture", told.find("audio capture") + 1), std::string::npos) << "one line:\n" << told;
    start();
}

// The same under a limit the program did not prepare for: SIGXFSZ at its
// default would end it at the first write past the limit. 40,000 updates
// would capture 128 MB; the 8 MiB limit is met within the first thousand.
TEST_F(SoundTest, ACaptureUnderAFileSizeLimitIsRemovedAndTheProgramGoesOn) {
    const std::string capture = file("limited.wav");
    const tovra::test::ChildEnd end = tovra::test::runUnderFileSizeLimit(
        8ull << 20, 40000, {{"TOVRA_MEDIA_AUDIO_CAPTURE", capture}}, file("limited.stderr"));
    EXPECT_TRUE(end.exitedWith(0)) << end.describe() << "\n" << end.standardError;
    EXPECT_FALSE(std::filesystem::exists(capture));
    const std::string& told = end.standardError;
    EXPECT_NE(told.find("tovra_media: audio capture " + capture + " could not be written"), std::string::npos) << told;
    EXPECT_EQ(told.find("audio capture", told.find("audio capture") + 1), std::string::npos) << "one line:\n" << told;
}

// Every sound export on a handle, with its result.
const std::vector<std::pair<const char*, std::function<int(int)>>>& handleExports() {
    static const std::vector<std::pair<const char*, std::function<int(int)>>> exports{
        {"play", [](int h) { return dxlib_sound_play(h, dxlib_sound_type_background); }},
        {"busy", [](int h) { return dxlib_sound_busy(h); }},
        {"stop", [](int h) { return dxlib_sound_stop(h); }},
        {"set_pan", [](int h) { return dxlib_sound_set_pan(0, h); }},
        {"set_volume", [](int h) { return dxlib_sound_set_volume(255, h); }},
        {"set_frequency", [](int h) { return dxlib_sound_set_frequency(0, h); }},
        {"set_loop_start_pos", [](int h) { return dxlib_sound_set_loop_start_pos(0, h); }},
        {"set_loop_end_pos", [](int h) { return dxlib_sound_set_loop_end_pos(-1, h); }},
        {"set_pos", [](int h) { return dxlib_sound_set_pos(0, h); }},
        {"get_pos", [](int h) { return dxlib_sound_get_pos(h); }},
        {"get_time_total", [](int h) { return dxlib_sound_get_time_total(h); }},
        {"free", [](int h) { return dxlib_sound_free(h); }},
    };
    return exports;
}

TEST_F(SoundTest, EveryExportRefusesWhatIsNoLiveSound) {
    const std::vector<unsigned char> bytes = wave(sine(1000, 100));
    const std::vector<unsigned char> png = tovra::test::encodePng(tovra::test::pngOf(1, 1, {{1, 2, 3}}));
    const int picture = dxlib_image_load_from_memory(png.data(), static_cast<int>(png.size()), 0, 0, 0);
    ASSERT_GT(picture, 0);
    const int released = dxlib_sound_load_from_memory(bytes.data(), static_cast<int>(bytes.size()));
    ASSERT_EQ(dxlib_sound_free(released), 0);
    const int beforeExit = dxlib_sound_load_from_memory(bytes.data(), static_cast<int>(bytes.size()));
    for (const auto& [name, call] : handleExports()) {
        SCOPED_TRACE(name);
        EXPECT_EQ(call(-1), -1);
        EXPECT_EQ(call(0), -1);
        EXPECT_EQ(call(released), -1);
        if (std::string(name) != "free") {
            EXPECT_EQ(call(picture), -1);
        }
    }
    // The shared release frees a picture all the same.
    EXPECT_EQ(dxlib_sound_free(picture), 0);

    dxlib_window_exit();
    const std::string path = write(bytes);
    EXPECT_EQ(dxlib_sound_load(path.c_str()), -1);
    EXPECT_EQ(dxlib_sound_load_from_memory(bytes.data(), static_cast<int>(bytes.size())), -1);
    for (const auto& [name, call] : handleExports()) EXPECT_EQ(call(beforeExit), -1) << name << " after exit";
}

TEST(SoundBeforeInit, EveryExportGivesMinusOne) {
    const std::vector<unsigned char> bytes = wave(sine(1000, 100));
    EXPECT_EQ(dxlib_sound_load_from_memory(bytes.data(), static_cast<int>(bytes.size())), -1);
    EXPECT_EQ(dxlib_sound_load("anything.wav"), -1);
    for (const auto& [name, call] : handleExports()) EXPECT_EQ(call(0x30000001), -1) << name;
}

}  // namespace
