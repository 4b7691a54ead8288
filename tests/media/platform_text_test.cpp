// Code page 932 text: the character walk, code points for glyphs, UTF-8
// for the system and the console writer with its flush after each write.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "text/console.h"
#include "text/cp932.h"

namespace {

using tovra::text::characterAt;
using tovra::text::kInvalidCharacter;
using tovra::text::toUnicode;
using tovra::text::toUtf8;

std::string utf8(const std::string& cp932) { return toUtf8(cp932.data(), cp932.size()); }

TEST(ConsoleTest, ConvertsCodePage932ToUtf8) {
    struct Case {
        std::string cp932, utf8;
    };
    const Case cases[] = {
        {"", ""},
        {"plain ASCII 123", "plain ASCII 123"},
        {"\x83\x66\x83\x6F\x83\x62\x83\x4F\x8F\xEE\x95\xF1", "デバッグ情報"},
        {"\x82\xDB\x82\xDE\x82\xE8\x82\xF1", "ぽむりん"},
        {"\xB1\xB2", "ｱｲ"},  // half-width katakana, one byte each
        {"\x81\x5F", "＼"},  // the full-width backslash, whose trail byte is '_'
        {"\x87\x40", "①"},   // NEC row 13, which plain Shift-JIS lacks
        {"\x81\x60", "～"},  // code page 932's wave dash
        {"\x5C", "\\"},
    };
    for (const Case& c : cases) EXPECT_EQ(utf8(c.cp932), c.utf8) << c.utf8;
}

TEST(ConsoleTest, InvalidBytesBecomeReplacementCharacters) {
    struct Case {
        std::string cp932, utf8;
    };
    const Case cases[] = {
        {"a\x81", "a\xEF\xBF\xBD"},       // lead byte cut off by the end
        {"\x81\x20z", "\xEF\xBF\xBD z"},  // lead byte with a trail that cannot follow it
        {"\xFF"
         "b",
         "\xEF\xBF\xBD"
         "b"},  // a byte that starts nothing
        {"\x82\xA0\x81", "あ\xEF\xBF\xBD"},
    };
    for (const Case& c : cases) EXPECT_EQ(utf8(c.cp932), c.utf8);
}

TEST(ConsoleTest, ReadsExactlyTheGivenLength) {
    // The second byte is a lead byte; a converter that read past the length
    // would join it with the third.
    const char text[] = "A\x82\xA0";
    EXPECT_EQ(toUtf8(text, 2), "A\xEF\xBF\xBD");
    EXPECT_EQ(toUtf8(text, 0), "");
}

TEST(ConsoleTest, WriteLineEndsTheLineAndWriteDoesNot) {
    ::testing::internal::CaptureStdout();
    const std::string banner = "\x83\x66\x83\x6F\x83\x62\x83\x4F\x8F\xEE\x95\xF1";
    tovra::console::writeLine(banner.data(), banner.size());
    tovra::console::write("image file error", 16);
    tovra::console::writeLine("!", 1);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "デバッグ情報\nimage file error!\n");
}

// Static objects made before the converters are destroyed after them, and a
// report from such an object's destructor (the game's image loaders write
// one) still converts: here a handler that exit runs after the converters'
// destructors would have run.
TEST(ConsoleTest, ConvertsStillWhileTheProcessEnds) {
    // Needs a process in which no converter was made yet.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            std::atexit(
                [] { std::fprintf(stderr, "[%s]\n", utf8("\x8A\x4A\x95\xFA\x82\xB3\x82\xEA\x82\xC4").c_str()); });
            utf8("\x82\xA0");
            toUnicode(0x82A0);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "\\[開放されて\\]");
}

TEST(Cp932Test, LeadAndTrailBytesEndWhereTheTableSaysAtBothSidesOfEachRange) {
    struct Case {
        unsigned char byte;
        bool lead, trail;
    };
    const Case cases[] = {
        {0x3F, false, false}, {0x40, false, true}, {0x7E, false, true}, {0x7F, false, false},
        {0x80, false, true},  {0x81, true, true},  {0x9F, true, true},  {0xA0, false, true},
        {0xDF, false, true},  {0xE0, true, true},  {0xFC, true, true},  {0xFD, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.byte));
        EXPECT_EQ(tovra::text::isLeadByte(c.byte), c.lead);
        EXPECT_EQ(tovra::text::isTrailByte(c.byte), c.trail);
    }
}

TEST(Cp932Test, SplitsTextIntoCharactersWithoutReadingPastItsEnd) {
    struct Case {
        const char* name;
        const char* bytes;
        std::size_t length;  // what the walker may read
        std::uint16_t code;
        int characterLength;
    };
    const Case cases[] = {
        {"ASCII", "A", 1, 0x41, 1},
        {"half-width katakana", "\xB1", 1, 0xB1, 1},
        {"double-byte", "\x82\xA0", 2, 0x82A0, 2},
        {"upper lead byte range", "\xE0\x40", 2, 0xE040, 2},
        {"lead byte at the end", "\x82\xA0", 1, kInvalidCharacter, 1},
        {"lead byte before a zero byte", "\x82", 2, kInvalidCharacter, 1},
        {"lead byte before a space", "\x81 ", 2, kInvalidCharacter, 1},
        {"lead byte before 0x7F", "\x81\x7F", 2, kInvalidCharacter, 1},
        {"lead byte before 0xFD", "\x81\xFD", 2, kInvalidCharacter, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto character = characterAt(reinterpret_cast<const unsigned char*>(c.bytes), c.length, 0);
        EXPECT_EQ(character.code, c.code);
        EXPECT_EQ(character.length, c.characterLength);
    }
}

TEST(Cp932Test, DecodesMicrosoftsTableNotShiftJis) {
    struct Case {
        std::uint16_t code;
        char32_t unicode;  // 0: none
    };
    const Case cases[] = {
        {0x5C, U'\\'},                               // Shift-JIS has the yen sign here
        {0x7E, U'~'},                                // and the overline here
        {0x815F, U'＼'},                             // full-width reverse solidus
        {0x8160, U'～'},                             // full-width tilde, not the wave dash
        {0x8740, U'①'},                              // NEC special characters
        {0xED40, U'纊'},                             // NEC-selected IBM extensions
        {0xFA40, U'ⅰ'},                              // IBM extensions
        {0x82A0, U'あ'}, {0xB1, U'ｱ'}, {0x8540, 0},  // unassigned row
        {0x80, 0},       {0xA0, 0},    {0xFD, 0},   {kInvalidCharacter, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(toUnicode(c.code), c.unicode);
    }
}

}  // namespace
