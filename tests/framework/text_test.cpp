/*
 * Checks font loading, single lines and wrapped text areas through the calls they make on the
 * platform double. A FontSpec turns table indices into platform constants and keeps the resulting
 * handle, which TextLine and TextArea then use to measure and draw. The double gives every byte
 * the same width, so positions and wrap points can be worked out by hand. The number of
 * font_get_width calls also shows whether a text area laid itself out again or reused its lines.
 */
#include <string>
#include <vector>

#include "framework/font/Font.h"
#include "framework/font/TextArea.h"
#include "framework/font/TextLine.h"
#include "test_support.h"

namespace {

using Tovra::Font::FontSpec;
using Tovra::Font::TextArea;
using Tovra::Font::TextLine;

constexpr int fontHandle = 7;
constexpr int white = 0xFFFFFF;  // as the double's dxlib_color packs it

class TextTest : public FrameworkTest {
protected:
    // The base set-up runs first because it resets the double. Setting the handle directly makes
    // the font count as loaded without putting a font_load call in the log.
    void SetUp() override {
        FrameworkTest::SetUp();
        font.handle = fontHandle;
    }

    std::size_t count(const char* name) { return dxlib_double::callsNamed(name).size(); }

    FontSpec font;
};

// ---- FontSpec ---------------------------------------------------------------

TEST_F(TextTest, FontSpecDefaults) {
    FontSpec spec;
    EXPECT_EQ(spec.face, "MS Pゴシック");
    EXPECT_EQ(spec.size, 16);
    EXPECT_EQ(spec.thicknessIndex, 0);
    EXPECT_EQ(spec.typeIndex, 0);
    EXPECT_EQ(spec.handle, -1);
}

struct FontLoadCase {
    int thicknessIndex;
    int typeIndex;
    int thickness;
    int type;
};

// Index 0 selects the default thickness and index n the constant numbered n - 1, so 5 gives
// dxlib_font_thick_4 and 10 gives dxlib_font_thick_9. The type index has its own table, and the
// rows between them reach all six of its entries.
TEST_F(TextTest, LoadLooksUpThicknessAndType) {
    const FontLoadCase cases[] = {
        {0, 0, dxlib_font_thick_default, dxlib_font_type_normal},
        {1, 1, dxlib_font_thick_0, dxlib_font_type_edge},
        {5, 2, dxlib_font_thick_4, dxlib_font_type_antialias4},
        {10, 3, dxlib_font_thick_9, dxlib_font_type_antialias4_edge},
        {2, 4, dxlib_font_thick_1, dxlib_font_type_antialias8},
        {3, 5, dxlib_font_thick_2, dxlib_font_type_antialias8_edge},
    };
    for (const FontLoadCase& c : cases) {
        // Clears the log but not the settings, so each case finds exactly one font_load while the
        // double keeps handing out the same handle.
        dxlib_double::calls.clear();
        FontSpec spec;
        spec.size = 24;
        spec.thicknessIndex = c.thicknessIndex;
        spec.typeIndex = c.typeIndex;
        EXPECT_TRUE(spec.load());
        EXPECT_EQ(spec.handle, dxlib_double::settings.fontHandle);
        const auto loads = dxlib_double::callsNamed("font_load");
        ASSERT_EQ(loads.size(), 1u);
        EXPECT_EQ(loads[0].text, "MS Pゴシック");
        EXPECT_EQ(loads[0].args, (std::vector<int>{24, c.thickness, c.type})) << c.thicknessIndex << c.typeIndex;
    }
}

TEST_F(TextTest, LoadReportsAFontThePlatformRefused) {
    dxlib_double::settings.fontHandle = -1;
    FontSpec spec;
    EXPECT_FALSE(spec.load());
    EXPECT_EQ(spec.handle, -1);
}

// Valid thickness indices run from 0 to 10 and type indices from 0 to 5, so 11 and 6 are the first
// values past the end and -1 the first before the start. The platform must not be called for them.
TEST_F(TextTest, IndexOutsideItsTableDoesNotLoad) {
    const std::pair<int, int> indices[] = {{11, 0}, {-1, 0}, {0, 6}, {0, -1}};
    for (const auto& [thickness, type] : indices) {
        FontSpec spec;
        // A handle other than -1 beforehand proves that a failed load overwrites the old value
        // instead of leaving it in place.
        spec.handle = 3;
        spec.thicknessIndex = thickness;
        spec.typeIndex = type;
        EXPECT_FALSE(spec.load());
        EXPECT_EQ(spec.handle, -1);
    }
    EXPECT_EQ(count("font_load"), 0u);
}

// ---- TextLine ---------------------------------------------------------------

TEST_F(TextTest, DefaultLineDrawsItsNameInWhiteAtTheOrigin) {
    TextLine line;
    line.font = &font;
    EXPECT_TRUE(line.draw());
    const auto draws = dxlib_double::callsNamed("font_draw");
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].text, "TextLine");
    EXPECT_EQ(draws[0].args, (std::vector<int>{0, 0, white, fontHandle}));
    EXPECT_EQ(count("font_draw_edge"), 0u);
}

struct AlignCase {
    int align;
    int startX;
};

// With one byte of 101 pixels and x = 300, align 1 starts at 300 - 101 / 2 = 250, the half being
// cut to 50, and align 2 at 300 - 101 = 199. Any other value, such as 3 or -1, behaves like 0 and
// starts at x. The odd width is there to fix the rounding.
TEST_F(TextTest, AlignmentMovesTheStartByTheMeasuredWidth) {
    dxlib_double::settings.fontWidthPerByte = 101;
    const AlignCase cases[] = {{0, 300}, {1, 250}, {2, 199}, {3, 300}, {-1, 300}};
    for (const AlignCase& c : cases) {
        dxlib_double::calls.clear();
        TextLine line;
        line.font = &font;
        line.text = "W";
        line.x = 300;
        line.y = 40;
        line.align = c.align;
        line.draw();
        const auto draws = dxlib_double::callsNamed("font_draw");
        ASSERT_EQ(draws.size(), 1u);
        EXPECT_EQ(draws[0].args[0], c.startX) << "align " << c.align;
        EXPECT_EQ(draws[0].args[1], 40);
    }
}

// Each character takes two bytes in the literal's encoding, so the measured length is 6 and the
// width 6 * 10 = 60 pixels. Right alignment then starts the line at 100 - 60 = 40. Passing a count
// of characters would give 70.
TEST_F(TextTest, LineWidthIsMeasuredOverAllItsBytes) {
    TextLine line;
    line.font = &font;
    line.text = "あいう";  // six bytes
    line.align = 2;
    line.x = 100;
    line.draw();
    const auto widths = dxlib_double::callsNamed("font_get_width");
    ASSERT_EQ(widths.size(), 1u);
    EXPECT_EQ(widths[0].args, (std::vector<int>{6, fontHandle}));
    EXPECT_EQ(dxlib_double::callsNamed("font_draw")[0].args[0], 40);
}

// The default text has eight bytes and would be 80 pixels wide, so a measured line would start at
// 260. With handle -1 nothing is measured, the width counts as 0 and the line starts at x itself.
// The draw call is still made; only the result is false.
TEST_F(TextTest, UnloadedFontPlacesTheLineAsIfEmptyAndReportsFalse) {
    font.handle = -1;
    TextLine line;
    line.font = &font;
    line.align = 1;
    line.x = 300;
    EXPECT_FALSE(line.draw());
    EXPECT_EQ(count("font_get_width"), 0u);
    EXPECT_EQ(dxlib_double::callsNamed("font_draw")[0].args[0], 300);
}

// The font is checked before blending: an alpha of 100 reaches neither the platform nor the cached
// lastBlendAlpha.
TEST_F(TextTest, LineWithoutFontDrawsNothing) {
    TextLine line;
    line.alpha = 100;
    EXPECT_FALSE(line.draw());
    EXPECT_TRUE(dxlib_double::calls.empty());
    EXPECT_EQ(Tovra::lastBlendAlpha, 0);
}

TEST_F(TextTest, OutlinedLineUsesTheEdgeDrawWithBothColours) {
    TextLine line;
    line.font = &font;
    line.edge = true;
    line.color = {10, 20, 30};
    line.edgeColor = {1, 2, 3};
    line.draw();
    const auto draws = dxlib_double::callsNamed("font_draw_edge");
    ASSERT_EQ(draws.size(), 1u);
    // The arguments are x, y, text colour, font handle and edge colour. Red goes in the highest
    // byte, so {10, 20, 30} packs to 0x0A141E.
    EXPECT_EQ(draws[0].args, (std::vector<int>{0, 0, 0x0A141E, fontHandle, 0x010203}));
    EXPECT_EQ(count("font_draw"), 0u);
}

// A blend call is made only when alpha differs from lastBlendAlpha. The first draw sets 128 and
// the second is silent; the direct call sets 255 behind the line's back, so the third draw has to
// set 128 again.
TEST_F(TextTest, LinesShareTheBlendCacheWithSprites) {
    TextLine line;
    line.font = &font;
    line.alpha = 128;
    line.draw();
    line.draw();
    Tovra::applyBlendAlpha(255);
    line.draw();
    std::vector<int> alphas;
    for (const auto& call : dxlib_double::callsNamed("blend_mode_alpha")) {
        alphas.push_back(call.args[0]);
    }
    EXPECT_EQ(alphas, (std::vector<int>{128, 255, 128}));
}

// ---- TextArea ---------------------------------------------------------------

class TextAreaTest : public TextTest {
protected:
    void SetUp() override {
        TextTest::SetUp();
        area.setFont(&font);
        area.x = 20;
        area.y = 30;
    }

    // Forces a layout without drawing. The strings are built from pointer and length, so a stored
    // length that counted the line feed would show up in the comparison.
    std::vector<std::string> laidOut() {
        area.layout();
        std::vector<std::string> result;
        for (std::size_t i = 0; i < area.lines.size(); ++i) {
            result.emplace_back(area.lines[i].c_str(), area.lines[i].length());
        }
        return result;
    }

    struct Drawn {
        int x, y;
        std::string text;
        bool operator==(const Drawn&) const = default;
    };

    // Collects plain and outlined draws alike, in call order, with only the position and text that
    // the layout decides.
    std::vector<Drawn> drawn() {
        std::vector<Drawn> result;
        for (const auto& call : dxlib_double::calls) {
            if (call.name == "font_draw" || call.name == "font_draw_edge") {
                result.push_back({call.args[0], call.args[1], call.text});
            }
        }
        return result;
    }

    TextArea area;
};

struct LayoutCase {
    std::string text;
    std::vector<std::string> lines;
};

// A line feed always starts another line, even an empty one, so n line feeds give n + 1 lines.
// Empty text is therefore one empty line and "AB\n" has a second, empty one.
TEST_F(TextAreaTest, LineFeedsSplitTheText) {
    const LayoutCase cases[] = {
        {"", {""}},           {"AB", {"AB"}},   {"AB\nCD", {"AB", "CD"}},
        {"AB\n", {"AB", ""}}, {"\n", {"", ""}}, {"A\n\nB", {"A", "", "B"}},
    };
    for (const LayoutCase& c : cases) {
        area.setText(c.text.c_str());
        EXPECT_EQ(laidOut(), c.lines) << c.text;
    }
}

TEST_F(TextAreaTest, NewAreaLaysOutAtItsFirstDraw) {
    TextArea fresh;
    fresh.setFont(&font);
    fresh.draw();
    ASSERT_EQ(fresh.lines.size(), 1u);
    EXPECT_EQ(fresh.lines[0], "");
}

// The line step is the font's size, 16 by default, so the second line is at 30 + 16 = 46.
TEST_F(TextAreaTest, LinesAreDrawnOneFontSizeApart) {
    area.setText("AB\nCD");
    EXPECT_TRUE(area.draw());
    EXPECT_EQ(drawn(), (std::vector<Drawn>{{20, 30, "AB"}, {20, 46, "CD"}}));
    for (const auto& call : dxlib_double::callsNamed("font_draw")) {
        EXPECT_EQ(call.args[2], white);
        EXPECT_EQ(call.args[3], fontHandle);
    }
}

TEST_F(TextAreaTest, OutlinedAreaUsesTheEdgeDraw) {
    area.setText("AB\nCD");
    area.edge = true;
    area.edgeColor = {0, 0, 9};
    area.draw();
    const auto draws = dxlib_double::callsNamed("font_draw_edge");
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[1].args, (std::vector<int>{20, 46, white, fontHandle, 9}));
    EXPECT_EQ(count("font_draw"), 0u);
}

TEST_F(TextAreaTest, AppendedLineFeedAddsAnEmptyLastLineAtTheNextDraw) {
    area.setText("AB");
    area.draw();
    area.appendText("\n");
    // Appending only marks the layout as out of date; the old lines stay until the next draw
    // rebuilds them.
    EXPECT_EQ(area.lines.size(), 1u);
    area.draw();
    ASSERT_EQ(area.lines.size(), 2u);
    EXPECT_EQ(area.lines[1], "");
}

TEST_F(TextAreaTest, TypedOutCharactersJoinTheText) {
    area.setText("");
    const char* typed = "あい";
    area.appendText(typed, 2);
    // The text is fed in steps of two bytes, one whole character each, with an explicit length
    // because the pointer runs on into the rest of the string.
    area.appendText(typed + 2, 2);
    area.appendText("!");
    EXPECT_EQ(area.text(), "あい!");
    EXPECT_EQ(laidOut(), std::vector<std::string>{"あい!"});
}

// The byte that crosses the limit stays on its line. Ten bytes measure exactly 100, which is not
// yet over; the eleventh, K, makes 110 and ends the line after itself. Hence 25 letters split into
// 11, 11 and 3.
TEST_F(TextAreaTest, WrapsAfterTheFirstByteThatOverrunsTheWidth) {
    area.setWrapWidth(100);  // ten pixels per byte
    area.setText("ABCDEFGHIJKLMNOPQRSTUVWXY");
    EXPECT_EQ(laidOut(), (std::vector<std::string>{"ABCDEFGHIJK", "LMNOPQRSTUV", "WXY"}));
}

// A line feed starts the measuring afresh: ABC takes nothing from the second line, which again
// runs to eleven bytes before it wraps.
TEST_F(TextAreaTest, WrappingKeepsLineFeeds) {
    area.setWrapWidth(100);
    area.setText("ABC\nDEFGHIJKLMNOP");
    EXPECT_EQ(laidOut(), (std::vector<std::string>{"ABC", "DEFGHIJKLMN", "OP"}));
}

// Five characters measure exactly 100 and the sixth makes 120, so the break comes after six.
// Counting single bytes would break after the eleventh, in the middle of the sixth character.
TEST_F(TextAreaTest, WrappingNeverSplitsADoubleByteCharacter) {
    area.setWrapWidth(100);
    area.setText("ああああああああ");  // twenty pixels each
    EXPECT_EQ(laidOut(), (std::vector<std::string>{"ああああああ", "ああ"}));
}

TEST_F(TextAreaTest, WrapWidthOfZeroOrLessTurnsWrappingOff) {
    for (int width : {0, -5}) {
        area.setWrapWidth(width);
        area.setText("ABCDEFGHIJKLMNOPQRSTUVWXY");
        dxlib_double::calls.clear();
        EXPECT_EQ(laidOut().size(), 1u);
        EXPECT_EQ(count("font_get_width"), 0u);
    }
}

// Measuring happens only during a wrapped layout, so the count of font_get_width calls tells
// whether one took place. Position, colours, alpha and outline leave the stored lines valid.
TEST_F(TextAreaTest, OnlyLayoutInputsCauseANewLayout) {
    area.setWrapWidth(100);
    area.setText("ABCDEFGHIJKLMNO");
    area.draw();
    const std::size_t firstMeasures = count("font_get_width");
    // Without at least one measurement here, the equality further down would also hold for an area
    // that does not measure at all.
    EXPECT_GT(firstMeasures, 0u);

    area.x = 99;
    area.y = 98;
    area.color = {1, 2, 3};
    area.edgeColor = {4, 5, 6};
    area.alpha = 40;
    area.edge = true;
    area.draw();
    area.draw();
    EXPECT_EQ(count("font_get_width"), firstMeasures);

    // The setters cause a new layout even when the value stays the same, as with the same text,
    // font or width. The plus signs turn the lambdas into plain function pointers, giving the list
    // a single element type.
    const auto relayouts = {+[](TextArea& a) { a.setText("ABCDEFGHIJKLMNO"); }, +[](TextArea& a) { a.appendText("P"); },
                            +[](TextArea& a) { a.setFont(a.font()); }, +[](TextArea& a) { a.setLineLimit(0); },
                            +[](TextArea& a) { a.setWrapWidth(100); }};
    for (auto change : relayouts) {
        dxlib_double::calls.clear();
        change(area);
        area.draw();
        EXPECT_GT(count("font_get_width"), 0u);
        // The second draw proves that the first one cleared the mark, so one change costs one
        // layout.
        dxlib_double::calls.clear();
        area.draw();
        EXPECT_EQ(count("font_get_width"), 0u);
    }
}

// The limit applies to drawing and not to layout: three lines are stored while two are drawn. A
// limit above the number of lines draws them all.
TEST_F(TextAreaTest, PositiveLineLimitDrawsTheFirstLinesOnly) {
    area.setText("A\nB\nC");
    area.setLineLimit(2);
    area.draw();
    EXPECT_EQ(area.lines.size(), 3u);
    EXPECT_EQ(drawn(), (std::vector<Drawn>{{20, 30, "A"}, {20, 46, "B"}}));

    dxlib_double::calls.clear();
    area.setLineLimit(5);
    area.draw();
    EXPECT_EQ(drawn().size(), 3u);
}

// Without a font there is nothing to measure with, so the wrap width has no effect and only the
// line feed splits the text. Unlike a TextLine without a font, draw reports true.
TEST_F(TextAreaTest, AreaWithoutFontDrawsNothingButLaysOut) {
    TextArea bare;
    bare.setText("A\nB");
    bare.setWrapWidth(5);
    EXPECT_TRUE(bare.draw());
    EXPECT_TRUE(dxlib_double::calls.empty());
    EXPECT_EQ(bare.lines.size(), 2u);
}

TEST_F(TextAreaTest, AreaBlendsBeforeMeasuring) {
    area.setWrapWidth(100);
    area.setText("AB");
    area.alpha = 77;
    area.draw();
    // The colour conversions are left out of the list because they may come ahead of the blend
    // call; what counts is that blending precedes the measuring and drawing.
    const auto order = dxlib_double::names({"color"});
    ASSERT_FALSE(order.empty());
    EXPECT_EQ(order.front(), "blend_mode_alpha");
    EXPECT_EQ(dxlib_double::callsNamed("blend_mode_alpha")[0].args, std::vector<int>{77});
}

}  // namespace
