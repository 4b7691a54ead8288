// The portable float text (what a C++ library without floating-point
// to_chars and from_chars, as a web browser's, uses) against std::to_chars
// and std::from_chars.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "platform/common/float_text.h"

namespace common = tovra::platform::common;

namespace {

// The reference for written text: to_chars without a format gives the shortest digits that read
// back as the same float, in plain or exponent form, whichever is shorter. So 100000.0f becomes
// "1e+05" (five characters against six), while 1000.0f stays "1000".
std::string standardText(float number) {
    char text[32];
    const auto [end, fault] = std::to_chars(text, text + sizeof text, number);
    // to_chars writes no terminating NUL, so the string is built from the two pointers. A fault
    // becomes a word that is no number's text, so it cannot pass for a result.
    return fault == std::errc{} ? std::string(text, end) : "(fault)";
}

bool standardParse(const std::string& word, float& number) {
    const char* end = word.data() + word.size();
    const auto [stop, fault] = std::from_chars(word.data(), end, number);
    // Both checks are needed. "1e" reads as 1 without a fault but stops at the 'e', short of the
    // end; "1e99" is consumed to the end but is out of range for a float.
    return fault == std::errc{} && stop == end;
}

}  // namespace

// Wheel notches as recordings write them, and floats of every kind: the
// same text as std::to_chars.
TEST(FloatTextTest, FloatsAreWrittenAsStdToCharsWritesThem) {
    // 16777217 is 2^24 + 1, which a float cannot hold, so that case is really 16777216. The two
    // zeros compare equal but must be written differently, "0" and "-0".
    const float cases[] = {0.0001f,
                           100000.0f,
                           1e10f,
                           1.5e-7f,
                           16777217.0f,
                           std::numeric_limits<float>::max(),
                           std::numeric_limits<float>::min(),
                           std::numeric_limits<float>::denorm_min(),
                           std::numeric_limits<float>::infinity(),
                           -std::numeric_limits<float>::infinity(),
                           0.0f,
                           -0.0f,
                           1.0f,
                           -1.0f,
                           0.5f,
                           -0.25f,
                           0.1f,
                           1.5f,
                           2.25f,
                           3.0f,
                           0.001f,
                           0.0015f,
                           0.125f,
                           -7.75f,
                           100.0f,
                           1000.0f,
                           -1000.0f,
                           123.456f,
                           1e-5f,
                           0.3333333f,
                           0.0625f,
                           999.99f,
                           1.0f / 120.0f};
    for (const float number : cases) {
        EXPECT_EQ(common::portableShortestText(number), standardText(number)) << number;
        EXPECT_EQ(common::shortestText(number), standardText(number)) << number;
    }
}

// Any float's text reads back as the same float.
TEST(FloatTextTest, EveryKindOfFloatReadsBackAsItself) {
    // NaN has no place here, since it would fail the equality check below even if read back
    // correctly. The neighbours of 1 catch text with too few digits, which would read back as 1
    // itself.
    const float cases[] = {std::numeric_limits<float>::max(),
                           std::numeric_limits<float>::lowest(),
                           std::numeric_limits<float>::min(),
                           std::numeric_limits<float>::denorm_min(),
                           std::nextafter(1.0f, 2.0f),
                           std::nextafter(1.0f, 0.0f),
                           0.0001f,
                           100000.0f,
                           16777217.0f,
                           3.14159265f,
                           -2.7182818f,
                           std::numeric_limits<float>::infinity(),
                           -std::numeric_limits<float>::infinity()};
    for (const float number : cases) {
        const std::string text = common::portableShortestText(number);
        float back = 0;
        // Read back by the standard parser, not the portable one, so that two matching errors in
        // the portable code cannot cancel out.
        ASSERT_TRUE(standardParse(text, back)) << text;
        EXPECT_EQ(back, number) << text;
        EXPECT_EQ(std::signbit(back), std::signbit(number)) << text;
    }
}

// Words read as std::from_chars reads them: the whole word or nothing.
TEST(FloatTextTest, WordsAreTakenAsStdFromCharsTakesThem) {
    // No expected results are listed, as from_chars decides: it refuses a leading '+' or space,
    // and reads only the 0 of "0x10".
    const char* const words[] = {"1.5",  "-2",  "0",     "-0",  ".5",   "5.",    "1e3", "1E-3",  "2.5e+2", "inf",
                                 "-inf", "nan", "1000",  "+1",  " 1",   "1 ",    "\n1", "0x1p3", "0x10",   "",
                                 "1e",   "e3",  "1.2.3", "--1", "1e99", "-1e99", "abc", "1,5",   "١"};
    for (const char* word : words) {
        float standard = 0, portable = 0;
        const bool standardTook = standardParse(word, standard);
        const bool portableTook = common::portableParseFloat(word, portable);
        EXPECT_EQ(portableTook, standardTook) << '"' << word << '"';
        // Once either side refuses a word there is no pair of values to compare; whether they
        // agree on refusing was checked above.
        if (!standardTook || !portableTook) continue;
        if (std::isnan(standard)) {
            EXPECT_TRUE(std::isnan(portable)) << word;
        } else {
            EXPECT_EQ(portable, standard) << word;
        }
    }
}
