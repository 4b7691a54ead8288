// The font pieces of the platform: face matching and code page 932 walking.
#include <ft2build.h>
#include <gtest/gtest.h>
#include FT_FREETYPE_H

#include <cstring>
#include <string>

#include "text/cp932.h"
#include "platform/fonts/font_match.h"

namespace {

using tovra::platform::fonts::characterAt;
using tovra::platform::fonts::FontFile;
using tovra::platform::fonts::kInvalidCharacter;
using tovra::platform::fonts::matchFace;
using tovra::platform::fonts::toUnicode;

// Whether the font file has glyphs for hiragana, a kanji and katakana.
bool hasJapaneseGlyphs(const FontFile& file) {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) return false;
    FT_Face face = nullptr;
    bool covered = FT_New_Face(library, file.path.c_str(), file.index, &face) == 0;
    for (FT_ULong c : {0x3042ul, 0x6F22ul, 0x30A2ul}) covered = covered && FT_Get_Char_Index(face, c) != 0;
    if (face) FT_Done_Face(face);
    FT_Done_FreeType(library);
    return covered;
}

TEST(FontMatchTest, WindowsJapaneseFacesLandOnTheIpaGothics) {
    struct Case {
        const char* face;
        const char* family;
    };
    const Case cases[] = {
        {"MS Pゴシック", "IPAPGothic"}, {"MSP ゴシック", "IPAPGothic"}, {"ＭＳ Ｐゴシック", "IPAPGothic"},
        {"MS PGothic", "IPAPGothic"},   {"MS ゴシック", "IPAGothic"},   {"ＭＳ ゴシック", "IPAGothic"},
        {"MS Gothic", "IPAGothic"},     {"ms gothic", "IPAGothic"},     {"IPAGothic", "IPAGothic"},
        {"IPAPGothic", "IPAPGothic"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.face);
        const std::optional<FontFile> file = matchFace(c.face);
        ASSERT_TRUE(file.has_value());
        EXPECT_EQ(file->family, c.family);
        EXPECT_TRUE(hasJapaneseGlyphs(*file));
    }
}

TEST(FontMatchTest, FacesWithoutJapaneseGlyphsFallBackToAJapaneseFont) {
    // Unknown names, and installed fonts that have no kana or kanji.
    for (const char* face : {"No Such Face", "", "DejaVu Sans", "Nimbus Roman", "monospace"}) {
        SCOPED_TRACE(face);
        const std::optional<FontFile> file = matchFace(face);
        ASSERT_TRUE(file.has_value());
        EXPECT_TRUE(hasJapaneseGlyphs(*file)) << file->family;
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
