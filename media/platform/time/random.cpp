/*
 * Fills a 624-word state from a seed, renews it a whole block at a time and scrambles one word per
 * draw; index_ tells which of these a draw needs first.
 */
#include "platform/time/random.h"

#include <charconv>

namespace tovra::platform::time {

void MersenneTwister::seed(std::uint32_t seed) {
    for (std::uint32_t& word : state_) {
        word = seed & 0xFFFF0000u;
        seed = 69069 * seed + 1;
        word |= (seed & 0xFFFF0000u) >> 16;
        seed = 69069 * seed + 1;
    }
    index_ = kStateWords;
}

void MersenneTwister::twist() {
    constexpr int kShift = 397;
    constexpr std::uint32_t kMatrix = 0x9908B0DFu, kUpper = 0x80000000u, kLower = 0x7FFFFFFFu;
    for (int i = 0; i < kStateWords; ++i) {
        const std::uint32_t y = (state_[i] & kUpper) | (state_[(i + 1) % kStateWords] & kLower);
        // Done in place, so later words mix with ones already renewed in this pass: word 227 takes
        // the new word 0.
        state_[i] = state_[(i + kShift) % kStateWords] ^ (y >> 1) ^ ((y & 1) ? kMatrix : 0);
    }
    index_ = 0;
}

std::uint32_t MersenneTwister::next() {
    if (index_ > kStateWords) seed(kDefaultSeed);
    if (index_ == kStateWords) twist();
    std::uint32_t y = state_[index_++];
    y ^= y >> 11;
    y ^= (y << 7) & 0x9D2C5680u;
    y ^= (y << 15) & 0xEFC60000u;
    y ^= y >> 18;
    return y;
}

int MersenneTwister::value(int maximum) {
    // Scales instead of taking a remainder: with maximum 9, a draw of 0x80000000 gives 2^31 * 10
    // >> 32 = 5.
    const std::int64_t product = static_cast<std::int64_t>(next()) * (static_cast<std::int64_t>(maximum) + 1);
    return static_cast<int>(product >> 32);
}

bool parseSeed(std::string_view text, std::uint32_t& seed) {
    long long number = 0;
    const auto [stop, fault] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (fault != std::errc{} || stop != text.data() + text.size() || number < INT32_MIN || number > UINT32_MAX) {
        return false;
    }
    // A negative number wraps modulo 2^32: -1 gives the seed 4294967295.
    seed = static_cast<std::uint32_t>(number);
    return true;
}

}  // namespace tovra::platform::time
