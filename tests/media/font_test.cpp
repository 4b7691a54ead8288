// The font exports, run headless: text is drawn into the back buffer and
// read back through the BMP writer.
#include <gtest/gtest.h>
#include <iconv.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bmp_reader.h"
#include "tovra_media.h"
#include "window_fixture.h"

namespace {

using tovra::test::Bitmap;
using tovra::test::toRgb565;

// Texts reach the library in code page 932, as the game's do.
std::string cp932(const std::string& utf8) {
    iconv_t converter = iconv_open("CP932", "UTF-8");
    // Two bytes out for each byte in is more room than code page 932 takes: あ is three bytes of
    // UTF-8 and two here. So iconv does not run out of space, and the extra byte keeps the buffer
    // from being empty for an empty text.
    std::string out(utf8.size() * 2 + 1, '\0');
    char* in = const_cast<char*>(utf8.data());
    char* outPointer = out.data();
    std::size_t inLeft = utf8.size(), outLeft = out.size();
    const bool converted = iconv(converter, &in, &inLeft, &outPointer, &outLeft) != static_cast<std::size_t>(-1);
    iconv_close(converter);
    EXPECT_TRUE(converted) << utf8;
    // iconv counts outLeft down as it writes, so the difference is the length written: 漢字 is 6
    // bytes, the buffer 13, 9 stay free and 4 are kept. Without the cut the text would end in zero
    // bytes that width() passes on as part of its length.
    out.resize(out.size() - outLeft);
    return out;
}

const std::string kProportional = cp932("MS Pゴシック");
const std::string kFixed = cp932("MS ゴシック");

constexpr int kScreenWidth = 160, kScreenHeight = 48;

// The arguments of one dxlib_font_load, with a name for the failure trace.
struct FontKind {
    const char* name;
    int thickness, type;
};
// Bit 0, the outline, is clear in each of these types, so the ink is the glyphs' own and can be
// held against the measured width.
constexpr FontKind kPlainKinds[] = {
    {"normal", -1, 0}, {"antialias4", -1, 0x12}, {"antialias8", -1, 0x22}, {"heavy", 9, 0}, {"thin", 0, 0x12},
};
// The tests read two bits of a type: bit 0 for the outline and bit 1 for smoothing. 0x13 and 0x23
// have both, 1 the outline alone, 0 neither.
constexpr int kAllTypes[] = {0, 1, 0x12, 0x13, 0x22, 0x23};

// The pixels of a screen that are not black, as a picture of their own.
struct Ink {
    // Row by row over the columns scanned, black ones included, so the index of a pixel also says
    // where it was on the screen.
    std::vector<std::uint32_t> pixels;               // 0 where nothing was drawn
    int left = 0, top = 0, right = -1, bottom = -1;  // bounding box, inclusive; empty when right < left
    int count = 0;

    bool empty() const { return count == 0; }
    // Compares the pixels with their places as well as the box and the count. The same glyph drawn
    // a pixel further right is therefore not equal, and texts to be compared have to be drawn at
    // the same point.
    bool operator==(const Ink& other) const = default;
};

// Scans the columns x1 up to but not including x2, over all rows of the picture. The columns come
// from the arguments and not from the picture, which must be at least x2 wide.
Ink inkOf(const Bitmap& screen, int x1 = 0, int x2 = kScreenWidth) {
    Ink ink;
    // Left and top start beyond the last column and row so that the first pixel found replaces
    // them; right and bottom start at -1 for the same reason. A black screen keeps left 160 and
    // right -1, the empty box.
    ink.left = kScreenWidth;
    ink.top = kScreenHeight;
    for (int y = 0; y < screen.height; ++y) {
        for (int x = x1; x < x2; ++x) {
            const std::uint32_t pixel = screen.at(x, y);
            // Stored before black is skipped: leaving the blanks out would make differently shaped
            // glyphs of equal pixel count compare equal.
            ink.pixels.push_back(pixel);
            if (pixel == 0) continue;
            ++ink.count;
            ink.left = std::min(ink.left, x);
            ink.right = std::max(ink.right, x);
            ink.top = std::min(ink.top, y);
            ink.bottom = std::max(ink.bottom, y);
        }
    }
    return ink;
}

class FontTest : public tovra::test::WindowTest {
protected:
    void SetUp() override {
        // A fatal failure in the base SetUp returns from that function alone. The wrapper ends
        // this one too, so that init is not called on a fixture that is half set up.
        ASSERT_NO_FATAL_FAILURE(WindowTest::SetUp());
        ASSERT_EQ(init(kScreenWidth, kScreenHeight), 0);
        clear();
    }

    static void clear() {
        // The colour has to be set before the fill that uses it, and it has to be black, since
        // inkOf takes whatever is not black for ink.
        dxlib_window_background_color(0, 0, 0);
        dxlib_window_background_fill();
    }
    static int load(const std::string& face, int size = 16, int thickness = -1, int type = 0) {
        const int handle = dxlib_font_load(face.c_str(), size, thickness, type);
        // Reports a failed load but still returns -1, so the calling test goes on and its draws
        // fail as well.
        EXPECT_NE(handle, -1) << size << " " << thickness << " " << type;
        return handle;
    }
    static int width(const std::string& text, int handle) {
        // The length is in bytes, not characters: 4 for 漢字 in code page 932. It comes from the
        // string's size, so a zero byte inside the text is counted and it is up to the library to
        // stop there.
        return dxlib_font_get_width(text.c_str(), static_cast<int>(text.size()), handle);
    }
    Bitmap capture() const {
        // The same file is written over at each capture. That does no harm to earlier results, as
        // the picture is read into memory before this returns.
        const std::string path = file("capture.bmp");
        EXPECT_EQ(dxlib_window_write_screen_image_bmp(0, 0, kScreenWidth, kScreenHeight, path.c_str()), 0);
        const std::optional<Bitmap> bitmap = tovra::test::readBmp(path);
        EXPECT_TRUE(bitmap.has_value());
        // A black picture of the full size stands in after a failed read, because inkOf goes on to
        // read 160 columns of whatever it is given.
        return bitmap.value_or(
            Bitmap{kScreenWidth, kScreenHeight, std::vector<std::uint32_t>(kScreenWidth * kScreenHeight, 0)});
    }
    // The ink of one text drawn alone in white at (x, y).
    Ink drawn(const std::string& text, int handle, int x = 8, int y = 8) {
        // Wipes whatever the test has drawn so far. A test that gathers several draws on one
        // screen, or still needs the last one, has to capture first or call the export itself.
        clear();
        EXPECT_EQ(dxlib_font_draw(x, y, text.c_str(), dxlib_color(255, 255, 255), handle), 0);
        return inkOf(capture());
    }
};

// ---- Glyphs -----------------------------------------------------------------

TEST_F(FontTest, JapaneseTextDrawsItsOwnGlyphs) {
    struct Face {
        const char* name;
        int handle;
    };
    // load expects a handle for the unknown face too, and the loop below then expects real
    // Japanese glyphs from it: a face that is not found has to be replaced by one that can show
    // the text.
    const Face faces[] = {
        {"default", dxlib_font_load_default(16)},
        {"MS Pゴシック", load(kProportional)},
        {"MS ゴシック", load(kFixed)},
        {"unknown face", load("No Such Face")},
    };
    // U+E000 of the user-defined area: no font has it, so it shows the
    // font's missing-glyph box.
    const std::string box = "\xF0\x40";
    for (const Face& face : faces) {
        SCOPED_TRACE(face.name);
        ASSERT_NE(face.handle, -1);
        const Ink kan = drawn(cp932("漢"), face.handle);
        const Ink ji = drawn(cp932("字"), face.handle);
        const Ink missing = drawn(box, face.handle);
        EXPECT_FALSE(kan.empty());
        EXPECT_FALSE(ji.empty());
        // Two characters that the font lacks would show the same box, so the glyphs are told apart
        // from each other and from the box. All three were drawn at the same point, as the
        // comparison needs.
        EXPECT_FALSE(kan == ji);
        EXPECT_FALSE(kan == missing);
        EXPECT_FALSE(ji == missing);
        // 漢 has more strokes than 字.
        EXPECT_GT(kan.count, ji.count);
    }
}

TEST_F(FontTest, FixedAndProportionalFacesAreMatched) {
    const int fixed = load(kFixed);
    // At size 16 a single-byte letter of the fixed face takes half the size and a double-byte one
    // the whole: 8 for A and for i, 16 for あ, 2 × 16 = 32 for 漢字.
    EXPECT_EQ(width("A", fixed), 8);
    EXPECT_EQ(width("i", fixed), 8);
    EXPECT_EQ(width(cp932("あ"), fixed), 16);
    EXPECT_EQ(width(cp932("漢字"), fixed), 32);
    const int proportional = load(kProportional);
    EXPECT_LT(width("i", proportional), width("W", proportional));
}

TEST_F(FontTest, PlainTypeIsMonochromeAndSmoothedTypesBlend) {
    for (int type : kAllTypes) {
        SCOPED_TRACE(type);
        const Ink ink = drawn(cp932("漢字あ") + "Ag", load(kProportional, 16, -1, type));
        const bool smoothed = (type & 0x02) != 0;
        // White on black leaves 0 and 0xFFFFFF where nothing is blended. A smoothed edge mixes the
        // two, so at least one pixel lies in between.
        const bool onlyWhite =
            std::all_of(ink.pixels.begin(), ink.pixels.end(), [](std::uint32_t p) { return p == 0 || p == 0xFFFFFF; });
        EXPECT_EQ(onlyWhite, !smoothed);
    }
}

TEST_F(FontTest, ThicknessRunsFromThinToHeavy) {
    const std::string text = cp932("漢字");
    // Starting at 0 makes the thinnest weight draw something too.
    int previous = 0;
    // -1 sits between 2 and 6 because the default weight has to come out between them. Each step
    // must add ink, equal counts fail.
    for (int thickness : {0, 2, -1, 6, 9}) {
        SCOPED_TRACE(thickness);
        const int count = drawn(text, load(kFixed, 16, thickness, 0)).count;
        EXPECT_GT(count, previous);
        previous = count;
    }
}

TEST_F(FontTest, TextOfASizeFitsInThatManyRowsBelowY) {
    // At 16 pixels, the game's size, Japanese and Latin text together; at
    // other sizes the proportional face's Latin descenders reach below its
    // em box, so Japanese text alone.
    const std::string japanese = cp932("漢字あア（）「」");
    struct Case {
        int size;
        std::string text;
    };
    const Case cases[] = {{16, japanese + "gjpqy|_^()Q"}, {12, japanese}, {24, japanese}};
    for (const std::string& face : {kProportional, kFixed}) {
        for (const Case& c : cases) {
            for (int type : kAllTypes) {
                if (type & 1) continue;  // the outline is a pixel beyond the glyphs
                SCOPED_TRACE(std::to_string(c.size) + " " + std::to_string(type));
                // Drawn at row 10, so that ink rising above y would be seen and not be clipped by
                // the screen's top. Size 24 may use rows 10 to 33, which leaves 14 rows of the 48
                // to show ink that hangs too low.
                const Ink ink = drawn(c.text, load(face, c.size, -1, type), 4, 10);
                ASSERT_FALSE(ink.empty());
                EXPECT_GE(ink.top, 10);
                EXPECT_LT(ink.bottom, 10 + c.size);
            }
        }
    }
}

TEST_F(FontTest, ThinStrokesStayVisible) {
    for (const std::string& face : {kProportional, kFixed}) {
        for (int size : {12, 16, 24}) {
            for (int type : kAllTypes) {
                SCOPED_TRACE(std::to_string(size) + " " + std::to_string(type));
                // The underscore is a single thin stroke: if a size or a smoothing loses it, no
                // ink is left at all.
                EXPECT_FALSE(drawn("_", load(face, size, -1, type)).empty());
            }
        }
    }
}

// ---- Widths -----------------------------------------------------------------

TEST_F(FontTest, WidthsOfEmptySingleAndDoubleByteText) {
    const int font = load(kProportional);
    EXPECT_EQ(dxlib_font_get_width("", 0, font), 0);
    EXPECT_EQ(dxlib_font_get_width("A", 0, font), 0);
    // -1 is no "up to the zero byte": a length of 0 or less measures nothing.
    EXPECT_EQ(dxlib_font_get_width("A", -1, font), 0);
    EXPECT_EQ(dxlib_font_get_width("A", -3, font), 0);
    EXPECT_EQ(dxlib_font_get_width(nullptr, 4, font), 0);

    const int a = dxlib_font_get_width("A", 1, font);
    EXPECT_GT(a, 0);
    // The length ends the measure, not the end of the string: of "AB" only A is counted.
    EXPECT_EQ(dxlib_font_get_width("AB", 1, font), a);
    const std::string hiragana = cp932("あい");
    // Two bytes are one hiragana, four are both. The widths simply add up, which drawing a text
    // piece by piece relies on.
    const int ah = dxlib_font_get_width(hiragana.c_str(), 2, font);
    EXPECT_GT(ah, a);
    EXPECT_EQ(ah, width(cp932("あ"), font));
    EXPECT_EQ(dxlib_font_get_width(hiragana.c_str(), 4, font), ah + width(cp932("い"), font));
    // A zero byte ends the text, as it ends a draw.
    EXPECT_EQ(dxlib_font_get_width("AB\0CD", 5, font), width("AB", font));
}

// A width is measured again whenever the bytes or the font differ from the
// last measure, whatever address the text is at.
TEST_F(FontTest, WidthsFollowTheTextAndTheFontMeasured) {
    const int proportional = load(kProportional);
    const int fixed = load(kFixed);
    // Reference widths, measured through strings of their own and not through the buffer below.
    const int wide = width("WWWW", proportional), narrow = width("iiii", proportional);
    ASSERT_GT(wide, narrow);

    // One buffer is rewritten in place, so address, length and font stay the same while the bytes
    // change. A remembered width that was looked up by address would still give the one of "WWWW".
    char line[] = "WWWW";
    EXPECT_EQ(dxlib_font_get_width(line, 4, proportional), wide);
    std::memcpy(line, "iiii", 4);
    EXPECT_EQ(dxlib_font_get_width(line, 4, proportional), narrow);
    EXPECT_EQ(dxlib_font_get_width(line, 2, proportional), width("ii", proportional));
    // The length passed stays 4, but the text is now "ii" followed by a zero byte, which ends it.
    // With the first byte zero as well nothing is left to measure.
    line[2] = '\0';
    EXPECT_EQ(dxlib_font_get_width(line, 4, proportional), width("ii", proportional));
    line[0] = '\0';
    EXPECT_EQ(dxlib_font_get_width(line, 4, proportional), 0);

    // The fixed face gives both the same width; the other font's last
    // measure stays its own.
    EXPECT_EQ(width("WWWW", fixed), width("iiii", fixed));
    EXPECT_EQ(width("iiii", proportional), narrow);
    EXPECT_EQ(width("WWWW", proportional), wide);
}

TEST_F(FontTest, DrawnInkLiesWithinTheWidth) {
    const std::string text = cp932("漢字あア第一回戦");
    for (const FontKind& kind : kPlainKinds) {
        for (const std::string& face : {kProportional, kFixed}) {
            SCOPED_TRACE(kind.name);
            const int font = load(face, 16, kind.thickness, kind.type);
            // Twenty free columns on the left let ink that strays before x show up. In the fixed
            // face the eight characters take 8 × 16 = 128 pixels and end at column 148, still on
            // the screen.
            const int x = 20;
            const Ink ink = drawn(text, font, x);
            ASSERT_FALSE(ink.empty());
            EXPECT_GE(ink.left, x);
            EXPECT_LT(ink.right, x + width(text, font));
        }
    }
}

TEST_F(FontTest, TextDrawnPieceByPieceAtTheWidthsMatchesTheWholeText) {
    // Single-byte, double-byte and half-width characters and a space, split between and inside
    // such runs. In the fixed face they add up to 96 pixels, so the whole text fits from column 4.
    const std::vector<std::string> pieces = {"A", cp932("あ"), "Wi", cp932("漢"), " ", "j", cp932("ｱ字")};
    std::string whole;
    for (const std::string& piece : pieces) whole += piece;
    for (const FontKind& kind : kPlainKinds) {
        for (const std::string& face : {kProportional, kFixed}) {
            SCOPED_TRACE(kind.name);
            const int font = load(face, 16, kind.thickness, kind.type);
            const Ink together = drawn(whole, font, 4, 4);
            // Cleared once before the loop and not through drawn(), which would wipe the pieces
            // before.
            clear();
            int x = 4;
            for (const std::string& piece : pieces) {
                ASSERT_EQ(dxlib_font_draw(x, 4, piece.c_str(), dxlib_color(255, 255, 255), font), 0);
                // The next piece starts where the measured width says. If measuring and drawing
                // advanced differently by a single pixel, the later pieces would shift and the
                // pictures would differ.
                x += width(piece, font);
            }
            EXPECT_EQ(x - 4, width(whole, font));
            EXPECT_TRUE(inkOf(capture()) == together);
        }
    }
}

// ---- Outlines -------------------------------------------------------------

TEST_F(FontTest, OutlineShowsOnlyForOutlinedTypes) {
    const std::string text = cp932("漢字") + "A";
    const auto redPixels = [](const Ink& ink) {
        // White and the greys of smoothed edges have red and green about equal. The margin of 16
        // covers what the 5 bits of red and 6 of green differ by when read back, so just the red
        // of the edge counts.
        return std::count_if(ink.pixels.begin(), ink.pixels.end(),
                             [](std::uint32_t p) { return ((p >> 16) & 0xFF) > ((p >> 8) & 0xFF) + 16; });
    };
    for (int type : kAllTypes) {
        SCOPED_TRACE(type);
        const int font = load(kProportional, 16, -1, type);
        clear();
        ASSERT_EQ(dxlib_font_draw_edge(8, 8, text.c_str(), dxlib_color(255, 255, 255), font, dxlib_color(255, 0, 0)),
                  0);
        // Captured before the plain draw, because drawn() clears the screen first.
        const Ink outlined = inkOf(capture());
        const Ink plain = drawn(text, font);
        if (type & 1) {
            EXPECT_GT(redPixels(outlined), 0);
            // The ring lies around the glyphs: one pixel beyond them each way.
            EXPECT_GT(outlined.count, plain.count);
            EXPECT_EQ(outlined.left, plain.left - 1);
            EXPECT_EQ(outlined.right, plain.right + 1);
            EXPECT_EQ(outlined.top, plain.top - 1);
            EXPECT_EQ(outlined.bottom, plain.bottom + 1);
        } else {
            // Without bit 0 the edge colour has no effect: the picture equals a plain draw pixel
            // by pixel.
            EXPECT_EQ(redPixels(outlined), 0);
            EXPECT_TRUE(outlined == plain);
        }
        // The plain draw never outlines.
        EXPECT_EQ(redPixels(plain), 0);
    }
}

// ---- Faulty text ----------------------------------------------------------

TEST_F(FontTest, BytesThatAreNoCharacterDrawAReplacement) {
    const int font = load(kProportional);
    // A lead byte with nothing after it gives the width of one replacement, the unit for the cases
    // below.
    const int replacement = dxlib_font_get_width("\x82", 1, font);
    EXPECT_GT(replacement, 0);
    struct Case {
        const char* name;
        std::string text;
        int expectedWidth;
    };
    // A byte that cannot be part of a character is replaced alone and what follows is kept: 0x81
    // before a space gives one replacement, then the space and A. A well-formed pair with no
    // character assigned is one replacement for its two bytes, not two.
    const Case cases[] = {
        {"lone lead byte at the end", "A\x82", width("A", font) + replacement},
        {"lead byte before a space", "\x81 A", replacement + width(" A", font)},
        {"bytes that start no character", "\x80\xA0\xFD", 3 * replacement},
        {"unassigned pair", "\x85\x40", replacement},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(width(c.text, font), c.expectedWidth);
        const Ink ink = drawn(c.text, font, 8);
        EXPECT_FALSE(ink.empty());
        EXPECT_LT(ink.right, 8 + c.expectedWidth);
    }
    // The width stops where it is told to, even before a trail byte.
    const std::string hiragana = cp932("あ");
    // あ is 0x82 0xA0. With a length of 1 the trail byte is there in memory but outside the text,
    // so the lead byte counts as a lone one.
    EXPECT_EQ(dxlib_font_get_width(hiragana.c_str(), 1, font), replacement);
    EXPECT_NE(dxlib_font_get_width(hiragana.c_str(), 2, font), replacement);
}

TEST_F(FontTest, ALoneLeadByteAtTheVeryEndOfMemoryIsNotReadPast) {
    // The lead byte is the last byte of its allocation, so a read of the
    // byte after it is caught by the sanitizer build.
    const int font = load(kProportional);
    // Exactly two bytes and no zero byte after them, unlike a std::string, whose terminator would
    // hide a read one byte too far.
    auto text = std::make_unique<char[]>(2);
    text[0] = 'A';
    text[1] = '\x82';
    EXPECT_EQ(dxlib_font_get_width(text.get(), 2, font), width("A\x82", font));
}

// ---- Colour, opacity and drawing area ---------------------------------------

TEST_F(FontTest, TextTakesItsColourAndTheBlendOpacity) {
    const int font = load(kFixed);
    const std::string text = cp932("漢字");
    const int colour = dxlib_color(40, 200, 120);
    ASSERT_EQ(dxlib_font_draw(4, 4, text.c_str(), colour, font), 0);
    const Ink full = inkOf(capture());
    ASSERT_FALSE(full.empty());
    // The font is loaded with type 0, which does not blend, so each ink pixel has to hold the very
    // colour asked for.
    for (std::uint32_t pixel : full.pixels) {
        if (pixel != 0) {
            ASSERT_EQ(toRgb565(pixel), colour);
        }
    }

    clear();
    dxlib_blend_mode_alpha(128);
    ASSERT_EQ(dxlib_font_draw(4, 4, text.c_str(), dxlib_color(255, 255, 255), font), 0);
    const Ink half = inkOf(capture());
    EXPECT_EQ(half.count, full.count);
    for (std::uint32_t pixel : half.pixels) {
        if (pixel != 0) {
            // The shift leaves the 5 bits of red. Opacity 128 of 255 gives 31 × 128 / 255, about
            // 15.6, hence 16 give or take one.
            ASSERT_NEAR(toRgb565(pixel) >> 11, 16, 1);
        }
    }

    // Opacity 128 is still in force here. The last check finds an empty screen only if the fill
    // ignores it and paints full black over the half-bright text.
    clear();
    dxlib_blend_mode_alpha(0);
    ASSERT_EQ(dxlib_font_draw(4, 4, text.c_str(), dxlib_color(255, 255, 255), font), 0);
    EXPECT_TRUE(inkOf(capture()).empty());
    dxlib_blend_mode_normal();
}

TEST_F(FontTest, TextStaysInsideTheDrawingArea) {
    const int font = load(kFixed, 24);
    // The right and bottom edges are left out: columns 10 to 29 and rows 10 to 19 may be drawn on.
    // The 24-pixel text from (0, 0) reaches beyond all four sides.
    ASSERT_EQ(dxlib_window_view(10, 10, 30, 20), 0);
    const Ink ink = drawn(cp932("漢字漢字"), font, 0, 0);
    ASSERT_FALSE(ink.empty());
    EXPECT_GE(ink.left, 10);
    EXPECT_LT(ink.right, 30);
    EXPECT_GE(ink.top, 10);
    EXPECT_LT(ink.bottom, 20);
    // Text partly off the screen draws its visible part.
    ASSERT_EQ(dxlib_window_view(0, 0, kScreenWidth, kScreenHeight), 0);
    // Starting at column -20, the first 24-pixel character ends at column 3 and the second lies
    // fully within the screen's width; the upper ten rows are lost.
    EXPECT_FALSE(drawn(cp932("漢字"), font, -20, -10).empty());
    EXPECT_FALSE(drawn(cp932("漢字"), font, kScreenWidth - 10, kScreenHeight - 10).empty());
}

// ---- Handles ----------------------------------------------------------------

TEST_F(FontTest, InvalidFontsAndHandles) {
    EXPECT_EQ(dxlib_font_load(nullptr, 16, -1, 0), -1);
    EXPECT_EQ(dxlib_font_load(kProportional.c_str(), 0, -1, 0), -1);
    EXPECT_EQ(dxlib_font_load(kProportional.c_str(), -16, -1, 0), -1);

    const int released = load(kProportional);
    EXPECT_EQ(dxlib_font_free(released), 0);
    EXPECT_EQ(dxlib_font_free(released), -1);
    // Loaded after the release, so that the loop below would notice if the freed handle's number
    // had gone to this font.
    const int font = load(kProportional);
    EXPECT_EQ(dxlib_font_draw(0, 0, nullptr, 0, font), -1);
    for (int handle : {released, -1, 0, 12345, TOVRA_MEDIA_SCREEN_BACK}) {
        SCOPED_TRACE(handle);
        EXPECT_EQ(dxlib_font_draw(0, 0, "A", 0xFFFF, handle), -1);
        EXPECT_EQ(dxlib_font_draw_edge(0, 0, "A", 0xFFFF, handle, 0), -1);
        EXPECT_EQ(dxlib_font_get_width("A", 1, handle), -1);
    }
    // The refused draws must leave no ink either.
    EXPECT_TRUE(inkOf(capture()).empty());
}

TEST_F(FontTest, AFailedLoadLogsTheFaceAndWhy) {
    // Returns a closure instead of loading at once, so that the load runs when the fixture's check
    // calls it.
    const auto loadAtSize = [](int size) {
        return [size] { return dxlib_font_load(kProportional.c_str(), size, -1, 0); };
    };
    expectEachLoadLogsItsLine({
        {"size 0", loadAtSize(0),
         "font \"MS Pゴシック\" at size 0 not loaded: the size is not a positive number of pixels"},
        {"negative size", loadAtSize(-16),
         "font \"MS Pゴシック\" at size -16 not loaded: the size is not a positive number of pixels"},
    });
    ASSERT_EQ(init(kScreenWidth, kScreenHeight), 0);
}

TEST_F(FontTest, NothingLoadsOrDrawsWhileThePlatformIsDown) {
    const int font = load(kProportional);
    // The font was loaded before this and its handle must stop working. The load with arguments
    // that worked a moment ago has to fail as well.
    dxlib_window_exit();
    EXPECT_EQ(dxlib_font_draw(0, 0, "A", 0xFFFF, font), -1);
    EXPECT_EQ(dxlib_font_load(kProportional.c_str(), 16, -1, 0), -1);
    EXPECT_EQ(dxlib_font_load_default(16), -1);
}

}  // namespace
