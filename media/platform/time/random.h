// The platform's random generator: MT19937 with the seeding of its original
// 1998 publication, where each state word takes the upper 16 bits of two
// steps of x = 69069 x + 1 (not the later init_genrand). Runs that are
// compared card for card with another build depend on this exact sequence.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace tovra::platform::time {

class MersenneTwister {
public:
    static constexpr std::uint32_t kDefaultSeed = 4357;  // the state of a generator never seeded

    void seed(std::uint32_t seed);
    std::uint32_t next();
    // 0..maximum: the upper 32 bits of the signed 64-bit product next() * (maximum + 1).
    int value(int maximum);

private:
    static constexpr int kStateWords = 624;
    void twist();

    std::array<std::uint32_t, kStateWords> state_{};
    int index_ = kStateWords + 1;  // past the end: not seeded yet
};

// A seed as TOVRA_MEDIA_SEED and the script's seed line write it: a 32-bit
// number, signed or not. False for anything else.
bool parseSeed(std::string_view text, std::uint32_t& seed);

}  // namespace tovra::platform::time
