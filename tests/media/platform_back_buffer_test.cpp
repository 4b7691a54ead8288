// The back buffer's drawing state, what changed in it since the frame last
// shown, and its BMP writer.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <vector>

#include "bmp_reader.h"
#include "platform/compositor/back_buffer.h"
#include "platform/compositor/bmp_writer.h"
#include "platform/compositor/glyph_draw.h"
#include "platform/compositor/picture_draw.h"
#include "scratch_dir.h"

namespace {

using tovra::platform::compositor::BackBuffer;
using tovra::platform::compositor::rgb565;
using tovra::platform::compositor::RowSpan;
using tovra::platform::compositor::writeBmp;
using Spans = std::vector<RowSpan>;
namespace compositor = tovra::platform::compositor;

TEST(BackBufferTest, CreateRejectsSizesThatAreNotPositive) {
    BackBuffer buffer;
    EXPECT_FALSE(buffer.create(0, 10));
    EXPECT_FALSE(buffer.create(10, -1));
    // Both refused calls come first, so this shows that a failed create leaves the buffer without
    // pixels to draw on.
    EXPECT_FALSE(buffer.valid());
    EXPECT_TRUE(buffer.create(8, 6));
    EXPECT_TRUE(buffer.valid());
    // A pixel takes two bytes, so a row of 8 is 16 bytes long.
    EXPECT_EQ(buffer.strideBytes(), 16);
    // The clip starts as the whole buffer; x2 and y2 are one past the last column and row, hence 8
    // and 6 rather than 7 and 5.
    EXPECT_EQ(buffer.clip().x2, 8);
    EXPECT_EQ(buffer.clip().y2, 6);
}

TEST(BackBufferTest, BlendAlphaIsClampedToAByte) {
    BackBuffer buffer;
    ASSERT_TRUE(buffer.create(4, 4));
    EXPECT_EQ(buffer.blendAlpha(), 255);
    // Values beyond a byte tell clamping from cutting off the high bits: cut to a byte, 256 would
    // become 0 and -5 would become 251.
    const std::pair<int, int> cases[] = {{300, 255}, {256, 255}, {255, 255}, {128, 128},
                                         {0, 0},     {-5, 0},    {-1000, 0}, {1, 1}};
    for (const auto& [given, kept] : cases) {
        buffer.setBlendAlpha(given);
        EXPECT_EQ(buffer.blendAlpha(), kept) << given;
    }
    // A new buffer starts opaque again.
    ASSERT_TRUE(buffer.create(4, 4));
    // The last case left the alpha at 1, so 255 can only come from create setting it again.
    EXPECT_EQ(buffer.blendAlpha(), 255);
}

TEST(ChangedRowsTest, FirstTakeAfterCreateIsTheWholeFrame) {
    BackBuffer buffer;
    EXPECT_EQ(buffer.takeChangedRows(), Spans{});  // no buffer yet
    ASSERT_TRUE(buffer.create(6, 8));
    EXPECT_EQ(buffer.takeChangedRows(), (Spans{{0, 8}}));
    // Taking the rows also records the frame as shown, so a second take with no drawing between
    // finds nothing.
    EXPECT_EQ(buffer.takeChangedRows(), Spans{});
    // A buffer made anew has shown nothing yet, even with the same pixels.
    ASSERT_TRUE(buffer.create(6, 8));
    EXPECT_EQ(buffer.takeChangedRows(), (Spans{{0, 8}}));
}

TEST(ChangedRowsTest, OnlyRowsWhosePixelsDifferAreTakenJoinedWhereTheyTouch) {
    BackBuffer buffer;
    ASSERT_TRUE(buffer.create(6, 8));
    // Uses up the whole-frame span that create leaves; otherwise the next take would report all
    // eight rows whatever was drawn.
    buffer.takeChangedRows();
    buffer.fill(0);  // drawn, but as shown
    EXPECT_EQ(buffer.takeChangedRows(), Spans{});
    const compositor::DrawRows rows = buffer.drawRows(0, 8);
    *rows.at(1, 5, 1) = rgb565(255, 0, 0);
    *rows.at(2, 0, 1) = rgb565(0, 255, 0);
    *rows.at(5, 3, 1) = rgb565(0, 0, 255);
    *rows.at(7, 0, 1) = rgb565(0, 0, 0);  // black as it was
    // A span is its first row and one past its last. Rows 1 and 2 touch and join as {1, 3}, row 5
    // stands alone as {5, 6}, and row 7 is left out because its pixel was written with the value
    // it already had.
    EXPECT_EQ(buffer.takeChangedRows(), (Spans{{1, 3}, {5, 6}}));
    // Changed back: the same rows again, compared with the frame just taken.
    *buffer.drawRows(-4, 40).at(2, 0, 1) = 0;
    // The range -4 to 40 given to drawRows reaches past both ends of the eight rows, yet row 2 can
    // still be written through it. Its pixel goes from green to 0, so that row alone differs from
    // the last take.
    EXPECT_EQ(buffer.takeChangedRows(), (Spans{{2, 3}}));
    buffer.fill(rgb565(255, 255, 255));
    EXPECT_EQ(buffer.takeChangedRows(), (Spans{{0, 8}}));
    buffer.fill(rgb565(255, 255, 255));
    EXPECT_EQ(buffer.takeChangedRows(), Spans{});
}

// Every kind of draw marks the rows it draws into, inside the drawing area,
// so that no change escapes the comparison; a draw that draws nothing marks
// nothing.
TEST(ChangedRowsTest, PicturesAndGlyphsMarkTheRowsTheyDraw) {
    // White pixels, with every fourth byte, the alpha, lowered to 128 when translucent. On the
    // black buffer both kinds change each pixel they reach, so the spans show exactly where a draw
    // went.
    const auto picture = [](bool translucent) {
        std::vector<std::uint8_t> rgba(2 * 3 * 4, 0xFF);
        if (translucent) {
            for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 128;
        }
        return compositor::Bitmap565::fromRgba(rgba.data(), 2, 3, translucent, 0x123456);
    };
    const compositor::Bitmap565 opaque = picture(false), translucent = picture(true);
    compositor::ScratchRow scratch;
    // One covered pixel in each row, on the diagonal, is enough for both rows to count as changed:
    // drawn at row 6, the glyph gives {6, 8}.
    const std::uint8_t coverage[2 * 2] = {255, 0, 0, 255};
    const compositor::CoverageMask glyph{coverage, 2, 2};
    struct Case {
        const char* draw;
        std::function<void(BackBuffer&)> run;
        Spans changed;
    };
    const Case cases[] = {
        {"opaque picture, unscaled",
         [&](BackBuffer& b) {
             // The first four numbers are the target's left, top, right and bottom, the last four
             // the source's. Top 2 and bottom 5 give the span {2, 5}.
             compositor::drawBitmap(b, opaque, {1, 2, 3, 5, 0, 0, 2, 3}, scratch);
         },
         {{2, 5}}},
        {"translucent picture, unscaled",
         [&](BackBuffer& b) {
             compositor::drawBitmap(b, translucent, {1, 2, 3, 5, 0, 0, 2, 3}, scratch);
         },
         {{2, 5}}},
        {"opaque picture, doubled",
         [&](BackBuffer& b) {
             compositor::drawBitmap(b, opaque, {0, 1, 4, 7, 0, 0, 2, 3}, scratch);
         },
         {{1, 7}}},
        {"translucent picture, mirrored upside down",
         [&](BackBuffer& b) {
             // Left and right are swapped as well as top and bottom. The span must still come out
             // in rising order, {2, 5} and not {5, 2}.
             compositor::drawBitmap(b, translucent, {3, 5, 1, 2, 0, 0, 2, 3}, scratch);
         },
         {{2, 5}}},
        {"picture inside a drawing area of rows 3 and 4",
         [&](BackBuffer& b) {
             // The picture's target covers all eight rows, so only the clip can narrow the result
             // to {3, 5}.
             b.setClip({0, 3, 6, 5});
             compositor::drawBitmap(b, opaque, {0, 0, 6, 8, 0, 0, 2, 3}, scratch);
         },
         {{3, 5}}},
        {"picture at alpha 0",
         [&](BackBuffer& b) {
             b.setBlendAlpha(0);
             compositor::drawBitmap(b, opaque, {0, 0, 6, 8, 0, 0, 2, 3}, scratch);
         },
         {}},
        {"glyph", [&](BackBuffer& b) { compositor::drawCoverage(b, 4, 6, glyph, rgb565(255, 255, 255)); }, {{6, 8}}},
        {"glyph below the buffer",
         [&](BackBuffer& b) { compositor::drawCoverage(b, 0, 8, glyph, rgb565(255, 255, 255)); },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.draw);
        // Each case gets its own buffer, because a clip or blend alpha set by one would otherwise
        // carry over into the next.
        BackBuffer buffer;
        ASSERT_TRUE(buffer.create(6, 8));
        buffer.takeChangedRows();
        c.run(buffer);
        EXPECT_EQ(buffer.takeChangedRows(), c.changed);
    }
}

// A draw reaches only the rows it opened, each no wider than the buffer; a
// checked build stops at any other pixel, which no take of the changes
// would ever show.
TEST(BackBufferTest, ADrawOutsideTheRowsItOpenedStopsACheckedBuild) {
#ifndef TOVRA_CHECKED_DRAWS
    GTEST_SKIP() << "draws are checked in debug, sanitizer and fuzz builds only";
#else
    BackBuffer buffer;
    ASSERT_TRUE(buffer.create(6, 8));
    // Opens rows 2, 3 and 4; last() is one past the end, so row 5 is already outside.
    const compositor::DrawRows rows = buffer.drawRows(2, 5);
    EXPECT_EQ(rows.first(), 2);
    EXPECT_EQ(rows.last(), 5);
    EXPECT_NE(rows.at(2, 0, 6), nullptr);  // the first row whole
    EXPECT_NE(rows.at(4, 5, 1), nullptr);  // the last pixel
    struct Case {
        const char* pixels;
        int y, x, count;
    };
    // The numbers are row, column and count. Rows 1 and 5 lie in the buffer but were not opened.
    // Three pixels from column 4 would end at 7, past the width of 6.
    const Case outside[] = {
        {"the row above", 1, 0, 1},    {"the row after the last", 5, 0, 1}, {"a row far below", 40, 0, 1},
        {"left of the row", 3, -1, 2}, {"past the row's end", 3, 4, 3},     {"a negative count", 3, 2, -1},
    };
    for (const Case& c : outside) {
        SCOPED_TRACE(c.pixels);
        // The death test runs the call in a child process, so the loop goes on to the next case
        // after each stop.
        EXPECT_DEATH(rows.at(c.y, c.x, c.count), "draw outside its rows");
    }
#endif
}

TEST(BackBufferTest, BmpKeepsPositionsAndWidensColours) {
    tovra::test::ScratchDir scratch;
    BackBuffer buffer;
    ASSERT_TRUE(buffer.create(5, 3));
    buffer.fill(rgb565(0, 0, 255));
    const compositor::DrawRows rows = buffer.drawRows(0, 3);
    *rows.at(0, 0, 1) = rgb565(255, 0, 0);  // top left
    *rows.at(2, 4, 1) = rgb565(0, 255, 0);  // bottom right
    *rows.at(1, 2, 1) = rgb565(8, 4, 16);   // middle
    const std::string path = scratch.file("whole.bmp");
    ASSERT_TRUE(writeBmp(buffer, 0, 0, 5, 3, path));
    const auto whole = tovra::test::readBmp(path);
    ASSERT_TRUE(whole);
    ASSERT_EQ(whole->width, 5);
    ASSERT_EQ(whole->height, 3);
    // Full red is 31 in five bits. Widening must also fill the low bits, since a plain shift left
    // by three would give 0xF8 instead of 0xFF.
    EXPECT_EQ(whole->at(0, 0), 0xFF0000u);
    // The reader takes the column first, while rows.at takes the row first, so the pixel written
    // at (2, 4) is read at (4, 2).
    EXPECT_EQ(whole->at(4, 2), 0x00FF00u);
    // These are small steps of each channel: 8 is 1 of five bits, 4 is 1 of six and 16 is 2 of
    // five. They come back unchanged, and a swap of channels would show.
    EXPECT_EQ(whole->at(2, 1), 0x080410u);
    EXPECT_EQ(whole->at(1, 0), 0x0000FFu);

    // A rectangle starts at its own top-left corner; its rows are padded.
    ASSERT_TRUE(writeBmp(buffer, 2, 1, 5, 3, path));
    const auto part = tovra::test::readBmp(path);
    ASSERT_TRUE(part);
    // Right and bottom are exclusive, so columns 2 to 5 and rows 1 to 3 make 3 by 2. The same path
    // is used again, so the smaller picture must replace the first.
    ASSERT_EQ(part->width, 3);
    ASSERT_EQ(part->height, 2);
    EXPECT_EQ(part->at(0, 0), 0x080410u);
    // The buffer's (4, 2) less the corner (2, 1) is (2, 1) in the file.
    EXPECT_EQ(part->at(2, 1), 0x00FF00u);
}

TEST(BackBufferTest, BmpOutsideTheBufferWritesNothing) {
    tovra::test::ScratchDir scratch;
    BackBuffer buffer;
    const std::string path = scratch.file("never.bmp");
    EXPECT_FALSE(writeBmp(buffer, 0, 0, 1, 1, path));  // no buffer yet
    ASSERT_TRUE(buffer.create(10, 10));
    // Left equals right, so the rectangle has no width.
    EXPECT_FALSE(writeBmp(buffer, 3, 3, 3, 5, path));
    // One column too many: the right edge may be at most 10 here.
    EXPECT_FALSE(writeBmp(buffer, 0, 0, 11, 10, path));
    EXPECT_FALSE(writeBmp(buffer, -1, 0, 5, 5, path));
    // All four calls were given this path, so one check covers them all: a refusal must leave no
    // file, not even an empty one.
    EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
