// A short sound file made in memory, for suites that need a sound to hold
// rather than to hear.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

namespace tovra::test {

// A 16-bit mono PCM WAVE file of that many frames of a square wave.
inline std::vector<unsigned char> squareWave(std::uint32_t frames, std::uint32_t rate = 48000) {
    const std::uint32_t dataBytes = frames * 2;
    std::vector<unsigned char> file(44 + dataBytes);
    const auto put32 = [&](std::size_t at, std::uint32_t value) { std::memcpy(&file[at], &value, 4); };
    const auto put16 = [&](std::size_t at, std::uint16_t value) { std::memcpy(&file[at], &value, 2); };
    std::memcpy(&file[0], "RIFF", 4);
    put32(4, 36 + dataBytes);
    std::memcpy(&file[8], "WAVEfmt ", 8);
    put32(16, 16);
    put16(20, 1);  // PCM
    put16(22, 1);  // mono
    put32(24, rate);
    put32(28, rate * 2);
    put16(32, 2);
    put16(34, 16);
    std::memcpy(&file[36], "data", 4);
    put32(40, dataBytes);
    for (std::uint32_t frame = 0; frame < frames; ++frame) {
        put16(44 + 2 * frame, static_cast<std::uint16_t>(frame / 24 % 2 ? 8000 : -8000));
    }
    return file;
}

}  // namespace tovra::test
