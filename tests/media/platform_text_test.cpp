// The console writer: code page 932 in, UTF-8 out, a flush after each write.
#include <gtest/gtest.h>

#include <string>

#include "text/console.h"

namespace {

using tovra::console::toUtf8;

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

}  // namespace
