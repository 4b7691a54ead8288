// The library's own code page 932 table against the host's iconv, which it
// was made from: every code both ways, and whole texts with their faults.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "host_iconv.h"
#include "text/cp932.h"

namespace {

using tovra::test::HostIconv;
using tovra::text::fromUnicode;
using tovra::text::kInvalidCharacter;
using tovra::text::toUnicode;
using tovra::text::toUtf8;

std::string codeBytes(std::uint16_t code) {
    if (code <= 0xFF) return std::string(1, static_cast<char>(code));
    return {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
}

// The first few differences, so that a failure shows where the table went wrong.
void expectNoDifferences(const std::vector<std::string>& differences) {
    std::string shown;
    for (std::size_t at = 0; at < differences.size() && at < 10; ++at) shown += differences[at] + "\n";
    EXPECT_TRUE(differences.empty()) << differences.size() << " differences, the first:\n" << shown;
}

std::string hex(unsigned value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%04X", value);
    return text;
}

TEST(Cp932TableTest, ReadsEveryCodeAsTheHostConverterDoes) {
    HostIconv host("UTF-32LE", "CP932");
    ASSERT_TRUE(host.valid()) << "this machine's iconv has no CP932";
    std::vector<std::string> differences;
    for (unsigned code = 0; code <= 0xFFFF; ++code) {
        const std::optional<std::string> out = host.whole(codeBytes(static_cast<std::uint16_t>(code)));
        // Anything but exactly one character out of the whole code is none.
        char32_t expected = 0;
        if (out && out->size() == 4) {
            for (int at = 3; at >= 0; --at) expected = expected << 8 | static_cast<unsigned char>((*out)[at]);
        }
        const char32_t actual = toUnicode(static_cast<std::uint16_t>(code));
        if (actual != expected) differences.push_back(hex(code) + ": " + hex(actual) + " not " + hex(expected));
    }
    expectNoDifferences(differences);
}

TEST(Cp932TableTest, WritesEveryCodePointAsTheHostConverterDoes) {
    HostIconv host("CP932", "UTF-32LE");
    ASSERT_TRUE(host.valid()) << "this machine's iconv has no CP932";
    std::vector<std::string> differences;
    for (char32_t codePoint = 0; codePoint <= 0x10FFFF; ++codePoint) {
        if (codePoint >= 0xD800 && codePoint < 0xE000) continue;  // surrogates are no characters
        const char in[4] = {static_cast<char>(codePoint), static_cast<char>(codePoint >> 8),
                            static_cast<char>(codePoint >> 16), 0};
        const std::optional<std::string> out = host.whole(std::string_view(in, 4));
        std::uint16_t expected = kInvalidCharacter;
        if (out && out->size() == 1) expected = static_cast<unsigned char>((*out)[0]);
        if (out && out->size() == 2)
            expected = static_cast<std::uint16_t>(static_cast<unsigned char>((*out)[0]) << 8 |
                                                  static_cast<unsigned char>((*out)[1]));
        const std::uint16_t actual = fromUnicode(codePoint);
        if (actual != expected)
            differences.push_back("code point " + hex(codePoint) + ": " + hex(actual) + " not " + hex(expected));
    }
    expectNoDifferences(differences);
}

// The walk over text must stop and mark where iconv does: a cut-off lead
// byte, a pair the code page lacks (whose trail then reads on its own), a
// byte that starts nothing, and NUL bytes inside the text.
TEST(Cp932TableTest, ConvertsTextWithItsFaultsAsTheHostConverterDoes) {
    HostIconv host("UTF-8", "CP932");
    ASSERT_TRUE(host.valid()) << "this machine's iconv has no CP932";
    std::vector<std::string> texts;
    for (unsigned first = 0; first <= 0xFF; ++first) {
        texts.emplace_back(1, static_cast<char>(first));
        for (unsigned second = 0; second <= 0xFF; ++second)
            texts.push_back({static_cast<char>(first), static_cast<char>(second)});
    }
    // Longer texts drawn mostly from lead and trail bytes, so that pairs
    // overlap in every way.
    std::mt19937 random(932);
    std::uniform_int_distribution<int> length(3, 40);
    std::uniform_int_distribution<int> byte(0, 0xFF);
    std::uniform_int_distribution<int> leadOrTrail(0x40, 0xFC);
    for (int count = 0; count < 20000; ++count) {
        std::string text;
        for (int at = length(random); at > 0; --at)
            text += static_cast<char>(count % 4 == 0 ? byte(random) : leadOrTrail(random));
        texts.push_back(text);
    }
    std::vector<std::string> differences;
    for (const std::string& text : texts) {
        const std::string expected = host.replacingFailures(text);
        if (toUtf8(text.data(), text.size()) == expected) continue;
        std::string shown;
        for (const unsigned char character : text) shown += hex(character) + " ";
        differences.push_back(shown);
    }
    expectNoDifferences(differences);
}

}  // namespace
