// The time and random exports, run headless.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <climits>
#include <cstdint>
#include <iterator>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include "tovra_media.h"
#include "window_fixture.h"

namespace {

using tovra::test::WindowTest;

// ---- Time ------------------------------------------------------------------

TEST_F(WindowTest, TimeExportsReportMinusOneUntilInit) {
    EXPECT_EQ(dxlib_time_get_milli_second(), -1);
    EXPECT_EQ(dxlib_time_get_nano_second(), -1);
    ASSERT_EQ(init(), 0);

    const auto before = std::chrono::steady_clock::now();
    const int milliStart = dxlib_time_get_milli_second();
    const std::int64_t microStart = dxlib_time_get_nano_second();
    EXPECT_GE(milliStart, 0);
    EXPECT_GE(microStart, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    const int milliSpent = dxlib_time_get_milli_second() - milliStart;
    const std::int64_t microSpent = dxlib_time_get_nano_second() - microStart;
    const std::int64_t passed =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - before).count();
    // The sleep lies between the reads and the reads between the two looks
    // at the system's clock, however long a busy machine stretches either.
    // The slack covers rounding and the slewing of one clock against the
    // other.
    const std::int64_t slack = 2000 + passed / 1000;
    EXPECT_GE(std::int64_t{milliSpent} * 1000, 250000 - slack);
    EXPECT_LE(std::int64_t{milliSpent} * 1000, passed + slack);
    // Microseconds, whatever the export's name says.
    EXPECT_GE(microSpent, 250000 - slack);
    EXPECT_LE(microSpent, passed + slack);

    dxlib_window_exit();
    EXPECT_EQ(dxlib_time_get_milli_second(), -1);
    EXPECT_EQ(dxlib_time_get_nano_second(), -1);
}

// ---- Random ----------------------------------------------------------------

// MT19937 with the seeding of its 1998 publication. The state is seeded
// here and the twisting and tempering left to the standard library's
// mt19937, which takes a state in its text form (libstdc++ also reads the
// position: 624 twists before the first draw).
std::mt19937 reference1998(std::uint32_t seed) {
    std::ostringstream state;
    for (int i = 0; i < 624; ++i) {
        std::uint32_t word = seed & 0xFFFF0000u;
        seed = 69069u * seed + 1u;
        word |= (seed & 0xFFFF0000u) >> 16;
        seed = 69069u * seed + 1u;
        state << word << ' ';
    }
    state << 624;
    std::mt19937 generator;
    std::istringstream(state.str()) >> generator;
    return generator;
}

// Compares many values of the export with the reference. At INT_MAX a value
// is the raw output without its lowest bit (kScaledDraws shows that too).
void expectSequence(std::mt19937 reference, int count) {
    for (int i = 0; i < count; ++i) {
        ASSERT_EQ(dxlib_random_get_value(INT_MAX), static_cast<int>(reference() >> 1)) << "value " << i;
    }
}

// 2000 values go through four twists of the state.
TEST_F(WindowTest, RandomFollowsMt19937WithThe1998Seeding) {
    for (const int seed : {0, 1, 4357, -1, INT_MAX, 12345678}) {
        SCOPED_TRACE(seed);
        dxlib_random_init(seed);
        expectSequence(reference1998(static_cast<std::uint32_t>(seed)), 2000);
    }
}

// The maxima of kScaledDraws' columns, asked for in this order.
constexpr int kMaxima[] = {0, 1, 5, 99, 65535, 1000000007, INT_MAX - 1, INT_MAX, -1, -2, INT_MIN};

// The first values after dxlib_random_init(seed), one at each maximum in
// turn, worked out once by a separate implementation of the 1998 seeding,
// MT19937 and the scaling (the upper 32 bits of the signed 64-bit product of
// the output and maximum + 1). Negative maxima go through the same product:
// -1 gives 0, -2 gives -1 and INT_MIN half the output rounded up, negated.
struct ScaledDraws {
    int seed;
    int values[std::size(kMaxima)];
};
constexpr ScaledDraws kScaledDraws[] = {
    {4357, {0, 0, 4, 68, 37594, 810778193, 582148521, 1799097784, 0, -1, -383557656}},
    {0, {0, 1, 3, 65, 43655, 249847915, 608435322, 1745734100, 0, -1, -265811640}},
    {1, {0, 1, 0, 13, 51206, 342152522, 1751947120, 1886233828, 0, -1, -1001856919}},
    {-1, {0, 0, 2, 61, 36613, 702754737, 1141399112, 587500341, 0, -1, -1884027374}},
    {INT_MAX, {0, 1, 5, 19, 8505, 116627960, 320219521, 1947925758, 0, -1, -659918373}},
    {12345678, {0, 0, 1, 5, 62596, 350524288, 532197652, 2003430920, 0, -1, -1587216445}},
};

TEST_F(WindowTest, RandomValueScalesTheOutputByTheMaximumPlusOne) {
    for (const ScaledDraws& draws : kScaledDraws) {
        SCOPED_TRACE(draws.seed);
        dxlib_random_init(draws.seed);
        for (std::size_t i = 0; i < std::size(kMaxima); ++i) {
            EXPECT_EQ(dxlib_random_get_value(kMaxima[i]), draws.values[i]) << "maximum " << kMaxima[i];
        }
    }
}

TEST_F(WindowTest, RandomValueStaysWithinZeroAndTheMaximum) {
    dxlib_random_init(99);
    std::set<int> seen;
    for (int i = 0; i < 1000; ++i) {
        EXPECT_EQ(dxlib_random_get_value(0), 0);
        const int value = dxlib_random_get_value(5);
        ASSERT_GE(value, 0);
        ASSERT_LE(value, 5);
        seen.insert(value);
    }
    EXPECT_EQ(seen.size(), 6u);
}

TEST_F(WindowTest, NeverSeededGeneratorActsAsSeed4357) {
    // Needs a process in which nothing has touched the generator yet.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            std::mt19937 reference = reference1998(4357);
            for (int i = 0; i < 1000; ++i) {
                if (dxlib_random_get_value(INT_MAX) != static_cast<int>(reference() >> 1)) std::_Exit(1);
            }
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(WindowTest, InitReseedsFromTheTick) {
    dxlib_random_init(7);
    ASSERT_EQ(init(), 0);
    std::mt19937 seven = reference1998(7);
    int same = 0;
    for (int i = 0; i < 16; ++i) same += dxlib_random_get_value(INT_MAX) == static_cast<int>(seven() >> 1);
    EXPECT_LT(same, 16);
}

TEST_F(WindowTest, InitSeedsFromTheSeedVariable) {
    for (const char* seed : {"7", "-7", "4294967295"}) {
        SCOPED_TRACE(seed);
        setenv("TOVRA_MEDIA_SEED", seed, 1);
        ASSERT_EQ(init(), 0);
        expectSequence(reference1998(static_cast<std::uint32_t>(std::stoll(seed))), 100);
        dxlib_window_exit();
    }
}

TEST_F(WindowTest, InitFailsForASeedVariableThatIsNoNumber) {
    for (const char* seed : {"seven", "12x", "4294967296", "-2147483649"}) {
        SCOPED_TRACE(seed);
        setenv("TOVRA_MEDIA_SEED", seed, 1);
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(init(), -1);
        EXPECT_NE(::testing::internal::GetCapturedStderr().find("TOVRA_MEDIA_SEED"), std::string::npos);
    }
}

TEST_F(WindowTest, InitDefaultSeedsWithTheTickWhichIsMinusOneBeforeInit) {
    dxlib_random_init_default();
    expectSequence(reference1998(0xFFFFFFFFu), 100);
}

}  // namespace
