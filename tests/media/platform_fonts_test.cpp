// The font pieces of the platform: face matching.
#include <ft2build.h>
#include <gtest/gtest.h>
#include FT_FREETYPE_H

#include <string>

#include "platform/fonts/font_match.h"

namespace {

using tovra::platform::fonts::FontFile;
using tovra::platform::fonts::matchFace;

// Whether the font file has glyphs for hiragana, a kanji and katakana.
bool hasJapaneseGlyphs(const FontFile& file) {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) return false;
    FT_Face face = nullptr;
    // A failed open leaves covered false, and the && below then skips every glyph lookup, so no
    // null face reaches FT_Get_Char_Index. That call returns 0 for a character the font lacks, so
    // one missing character makes the result false.
    bool covered = FT_New_Face(library, file.path.c_str(), file.index, &face) == 0;
    for (FT_ULong c : {0x3042ul, 0x6F22ul, 0x30A2ul}) covered = covered && FT_Get_Char_Index(face, c) != 0;
    // The face is null if the open failed, and it goes before the library it belongs to.
    if (face) FT_Done_Face(face);
    FT_Done_FreeType(library);
    return covered;
}

TEST(FontMatchTest, WindowsJapaneseFacesLandOnTheIpaGothics) {
    struct Case {
        const char* face;
        const char* family;
    };
    // The spellings vary in full-width letters, the place of the space and letter case; the P
    // alone decides between IPAPGothic and IPAGothic.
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
        // Checks the glyphs and not the family, so any Japanese font may serve as the fallback;
        // the family is printed on failure.
        EXPECT_TRUE(hasJapaneseGlyphs(*file)) << file->family;
    }
}

}  // namespace
