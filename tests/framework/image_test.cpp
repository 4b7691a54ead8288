/*
 * Drives the image classes against the recording double and checks the library calls they cause.
 * The three fixtures build on each other: the first makes one picture path loadable, the second
 * keeps that picture loaded during a test, and the third builds nine-piece panels from it. Tests
 * read the recorded calls back to check handles, rectangles, opacity changes and their order.
 * Loader tests also capture standard output, since that is where its errors are reported.
 */
#include <optional>
#include <string>
#include <vector>

#include "framework/image/Frame.h"
#include "framework/image/Loader.h"
#include "framework/image/Sprite.h"
#include "test_support.h"

namespace {

using Tovra::Image::Frame;
using Tovra::Image::Loader;
using Tovra::Image::Sprite;

// An arbitrary handle that differs from the double's other results, so finding it in a draw or a
// free shows that it came from the load.
constexpr int cardHandle = 41;

class ImageTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        // Comes before a test loads the picture, because the double answers -1 for a path that is
        // not in this map.
        dxlib_double::settings.imageHandles["image/card.png"] = cardHandle;
    }

    std::size_t count(const char* name) { return dxlib_double::callsNamed(name).size(); }
};

// ---- Loader -----------------------------------------------------------------

enum class Op { Load, Release };

// One call on the loader, with the result it must return and the loader's state right after it.
struct Step {
    Op op;
    bool result;
    int loadCount;
    int handle;
};

// A sequence of steps on one fresh loader, with the library calls and the printed text expected
// over the whole sequence.
struct LoaderCase {
    const char* name;
    const char* fileName;
    std::vector<Step> steps;
    std::size_t imageLoads;
    std::vector<int> frees;
    std::string output;
};

// The first load reads the file and later ones only raise the count; the release that brings the
// count to 0 frees the handle. A failed load leaves the count at 0, so the next one tries the file
// again: the missing file is asked for twice and its error is printed twice.
TEST_F(ImageTest, LoaderCountsItsUsers) {
    const LoaderCase cases[] = {
        {"load load release",
         "image/card.png",
         {{Op::Load, true, 1, cardHandle}, {Op::Load, true, 2, cardHandle}, {Op::Release, true, 1, cardHandle}},
         1,
         {},
         ""},
        {"last release frees",
         "image/card.png",
         {{Op::Load, true, 1, cardHandle},
          {Op::Load, true, 2, cardHandle},
          {Op::Release, true, 1, cardHandle},
          {Op::Release, true, 0, -1}},
         1,
         {cardHandle},
         ""},
        {"release on a fresh loader", "image/card.png", {{Op::Release, false, 0, -1}}, 0, {}, ""},
        {"release after the last release",
         "image/card.png",
         {{Op::Load, true, 1, cardHandle}, {Op::Release, true, 0, -1}, {Op::Release, false, 0, -1}},
         1,
         {cardHandle},
         ""},
        {"missing file",
         "image/missing.png",
         {{Op::Load, false, 0, -1}, {Op::Load, false, 0, -1}, {Op::Release, false, 0, -1}},
         2,
         {},
         "image file errorimage file error"},
        {"loaded again after the last release",
         "image/card.png",
         {{Op::Load, true, 1, cardHandle}, {Op::Release, true, 0, -1}, {Op::Load, true, 1, cardHandle}},
         2,
         {cardHandle},
         ""},
    };
    for (const LoaderCase& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases run in one test and share the record, so the previous case's loads and frees
        // must go first.
        dxlib_double::calls.clear();
        testing::internal::CaptureStdout();
        {
            Loader loader;
            loader.fileName = c.fileName;
            for (const Step& step : c.steps) {
                const bool result = step.op == Op::Load ? loader.load() : loader.release();
                EXPECT_EQ(result, step.result);
                EXPECT_EQ(loader.loadCount, step.loadCount);
                // Checked after each step, not just at the end, so a handle dropped while a user
                // remains shows at the step that dropped it.
                EXPECT_EQ(loader.handle, step.handle);
            }
            loader.loadCount = 0;  // keep the destructor's report out of this table
        }
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.output);
        EXPECT_EQ(count("image_load"), c.imageLoads);
        std::vector<int> frees;
        for (const auto& call : dxlib_double::callsNamed("image_free")) {
            frees.push_back(call.args[0]);
        }
        // Compares the handles as well as their number, which also catches a free made with -1
        // after the handle was forgotten.
        EXPECT_EQ(frees, c.frees);
    }
}

TEST_F(ImageTest, LoadPassesTheFileAndColourKey) {
    Loader loader("image/card.png", {255, 128, 7});
    EXPECT_TRUE(loader.load());
    const auto loads = dxlib_double::callsNamed("image_load");
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0].text, "image/card.png");
    // Three different components, so two that are passed in the wrong order show.
    EXPECT_EQ(loads[0].args, (std::vector<int>{255, 128, 7}));
    // Brings the count back to 0; a loader destroyed while loaded prints a report.
    loader.release();
}

TEST_F(ImageTest, DefaultColourKeyIsBlue) {
    Loader loader;
    EXPECT_EQ(loader.keyColor.red, 0);
    EXPECT_EQ(loader.keyColor.green, 0);
    EXPECT_EQ(loader.keyColor.blue, 255);
    EXPECT_EQ(loader.handle, -1);
    EXPECT_EQ(loader.loadCount, 0);
}

// The library's refusal shows in the result only. Handle and count are cleared all the same, so
// the loader can be loaded again and does not count as loaded when it is destroyed.
TEST_F(ImageTest, RefusedFreeStillForgetsTheHandle) {
    dxlib_double::settings.imageFreeResult = -1;
    Loader loader("image/card.png", {255, 255, 255});
    loader.load();
    EXPECT_FALSE(loader.release());
    EXPECT_EQ(loader.handle, -1);
    EXPECT_EQ(loader.loadCount, 0);
}

// The name is read only when the count rises from 0. Here the second load raises it to 2 and keeps
// handle 41; after two releases the third load reads the new name and gets 52.
TEST_F(ImageTest, NewFileNameWhileLoadedWaitsForTheNextFirstLoad) {
    dxlib_double::settings.imageHandles["image/other.png"] = 52;
    Loader loader("image/card.png", {255, 255, 255});
    loader.load();
    loader.fileName = "image/other.png";
    loader.load();
    EXPECT_EQ(loader.handle, cardHandle);
    EXPECT_EQ(count("image_load"), 1u);

    loader.release();
    loader.release();
    loader.load();
    EXPECT_EQ(loader.handle, 52);
    EXPECT_EQ(dxlib_double::callsNamed("image_load").back().text, "image/other.png");
    loader.release();
}

// Two users are still counted at the closing brace, yet one report is expected. The capture has to
// start before the block, because the destructor does the printing.
TEST_F(ImageTest, DestroyedWhileLoadedReportsOnceAndDoesNotFree) {
    testing::internal::CaptureStdout();
    {
        Loader loader("image/card.png", {255, 255, 255});
        loader.load();
        loader.load();
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              utf8(u8"Tovra Error\nclass Image::Loader\nリソースが開放されていません\n"));
    // The handle stays with the library: the destructor reports the missing releases but does not
    // make up for them.
    EXPECT_EQ(count("image_free"), 0u);
}

TEST_F(ImageTest, CheckReleasedIsQuietForAReleasedLoader) {
    Loader loader("image/card.png", {255, 255, 255});
    loader.load();
    loader.release();
    testing::internal::CaptureStdout();
    EXPECT_TRUE(loader.checkReleased());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

// ---- Sprite -----------------------------------------------------------------

class SpriteTest : public ImageTest {
protected:
    void SetUp() override {
        ImageTest::SetUp();
        // Must follow the base set-up, which gives the path its handle; before that this load
        // would fail.
        picture.load();
        // Forgets the picture's own load, so the tests can count calls from zero or expect none at
        // all.
        dxlib_double::calls.clear();
    }

    // Matches the load in SetUp; otherwise the picture's destructor would print its report after
    // each test.
    void TearDown() override { picture.release(); }

    // The sprite points at the fixture's picture and does not count as a user of it, so it needs
    // no release.
    Sprite sprite(std::uint8_t alpha) {
        Sprite s;
        s.image = &picture;
        s.alpha = alpha;
        s.srcWidth = 8;
        s.srcHeight = 8;
        return s;
    }

    // The opacities sent to the library, in order. A draw that needed no change adds nothing here.
    std::vector<int> blendCalls() {
        std::vector<int> alphas;
        for (const auto& call : dxlib_double::callsNamed("blend_mode_alpha")) {
            alphas.push_back(call.args[0]);
        }
        return alphas;
    }

    Loader picture{"image/card.png", {255, 255, 255}};
};

TEST_F(SpriteTest, DrawsItsSourceOntoItsDestination) {
    Sprite s = sprite(255);
    s.x = 10;
    s.y = 20;
    s.width = 64;  // twice the source: drawn enlarged
    s.height = 48;
    s.srcX = 3;
    s.srcY = 4;
    s.srcWidth = 32;
    s.srcHeight = 24;
    EXPECT_TRUE(s.draw());
    const auto draws = dxlib_double::callsNamed("image_draw");
    ASSERT_EQ(draws.size(), 1u);
    // The library takes the destination as two corners and the source as a corner and a size: 10 +
    // 64 = 74 and 20 + 48 = 68, while 32 and 24 go through unchanged.
    EXPECT_EQ(draws[0].args, (std::vector<int>{10, 20, 74, 68, 3, 4, 32, 24, cardHandle}));
}

TEST_F(SpriteTest, RejectedDrawReportsFalse) {
    dxlib_double::settings.imageDrawResult = -1;
    EXPECT_FALSE(sprite(255).draw());
}

// The check of the picture has to come before the blend call. Otherwise a draw that shows nothing
// would still change the opacity and the value remembered for the next sprite.
TEST_F(SpriteTest, UnloadedOrMissingPictureDrawsNothing) {
    Loader unloaded("image/card.png", {255, 255, 255});
    Sprite s = sprite(128);
    s.image = &unloaded;
    EXPECT_FALSE(s.draw());
    s.image = nullptr;
    EXPECT_FALSE(s.draw());
    EXPECT_TRUE(dxlib_double::calls.empty());
    EXPECT_EQ(Tovra::lastBlendAlpha, 0);
}

// The last opacity sent is remembered across sprites. It starts at 0 here, so the first draw sends
// 255 and the second finds it already set.
TEST_F(SpriteTest, EqualOpacitiesShareOneBlendCall) {
    sprite(255).draw();
    sprite(255).draw();
    EXPECT_EQ(blendCalls(), std::vector<int>{255});
    EXPECT_EQ(count("image_draw"), 2u);
}

TEST_F(SpriteTest, DifferentOpacityBetweenCostsTwoMoreCalls) {
    sprite(255).draw();
    sprite(128).draw();
    sprite(255).draw();
    EXPECT_EQ(blendCalls(), (std::vector<int>{255, 128, 255}));
    EXPECT_EQ(Tovra::lastBlendAlpha, 255);
}

// The library applies the blend mode to draws that come after it, so the other order would draw
// this sprite with the previous opacity.
TEST_F(SpriteTest, BlendIsSetBeforeTheDraw) {
    sprite(128).draw();
    EXPECT_EQ(dxlib_double::names(), (std::vector<std::string>{"blend_mode_alpha", "image_draw"}));
}

// ---- Frame ------------------------------------------------------------------

struct Rect {
    // Destination corners and source corner of one piece. The source size is left out because
    // pieces checks it separately.
    int x1, y1, x2, y2, srcX, srcY;
    bool operator==(const Rect&) const = default;
};

// Lets a failed comparison print the coordinates; without it the test library would show raw
// bytes.
std::ostream& operator<<(std::ostream& out, const Rect& r) {
    return out << "(" << r.x1 << "," << r.y1 << ")-(" << r.x2 << "," << r.y2 << ") from (" << r.srcX << "," << r.srcY
               << ")";
}

class FrameTest : public SpriteTest {
protected:
    // Cells are square here, and columns and rows count the middle cells only: the border adds one
    // cell on each side.
    Frame frame(int cell, int x, int y, int columns, int rows) {
        Frame f;
        f.image = &picture;
        f.cellWidth = cell;
        f.cellHeight = cell;
        f.x = x;
        f.y = y;
        f.columns = columns;
        f.rows = rows;
        return f;
    }

    // Draws and returns the pieces; every piece takes one whole cell.
    std::vector<Rect> pieces(Frame& f) {
        // Leaves the record with this draw alone, so a test may call blendCalls afterwards and see
        // what the panel sent.
        dxlib_double::calls.clear();
        EXPECT_TRUE(f.draw());
        std::vector<Rect> result;
        for (const auto& call : dxlib_double::callsNamed("image_draw")) {
            const auto& a = call.args;
            // Arguments 6 and 7 are the source size. An edge or centre piece is one cell stretched
            // over its length, not a row of repeated cells.
            EXPECT_EQ(a[6], f.cellWidth);
            EXPECT_EQ(a[7], f.cellHeight);
            result.push_back({a[0], a[1], a[2], a[3], a[4], a[5]});
        }
        return result;
    }

    // The smallest rectangle that holds every piece with an area.
    Rect bounds(const std::vector<Rect>& rects) {
        std::optional<Rect> all;
        for (const Rect& r : rects) {
            // Edges and centre have no area when there are no middle cells; they cover nothing and
            // must not count.
            if (r.x2 <= r.x1 || r.y2 <= r.y1) {
                continue;
            }
            if (!all) {
                all = r;
            }
            all->x1 = std::min(all->x1, r.x1);
            all->y1 = std::min(all->y1, r.y1);
            all->x2 = std::max(all->x2, r.x2);
            all->y2 = std::max(all->y2, r.y2);
        }
        // With no piece left the result is all zeros.
        return all.value_or(Rect{});
    }
};

TEST_F(FrameTest, MessageWindowPiecesInDrawingOrder) {
    // The right column starts at 48 + 16 + 42 * 16 = 736 and the bottom row at 416 + 16 + 8 * 16 =
    // 560. One more cell gives the outer corner, 752 by 576.
    Frame f = frame(16, 48, 416, 42, 8);
    f.alpha = 223;
    const std::vector<Rect> expected = {
        {48, 416, 64, 432, 0, 0},      // top-left
        {736, 416, 752, 432, 32, 0},   // top-right
        {48, 560, 64, 576, 0, 32},     // bottom-left
        {736, 560, 752, 576, 32, 32},  // bottom-right
        {48, 432, 64, 560, 0, 16},     // left
        {736, 432, 752, 560, 32, 16},  // right
        {64, 416, 736, 432, 16, 0},    // top
        {64, 560, 736, 576, 16, 32},   // bottom
        {64, 432, 736, 560, 16, 16},   // centre
    };
    EXPECT_EQ(pieces(f), expected);
    // Nine pieces share one opacity, so a single blend call is enough.
    EXPECT_EQ(blendCalls(), std::vector<int>{223});
}

TEST_F(FrameTest, GridOffsetMovesEverySource) {
    Frame f = frame(16, 0, 0, 1, 1);
    f.srcX = 100;
    f.srcY = 200;
    const auto drawn = pieces(f);
    ASSERT_EQ(drawn.size(), 9u);
    EXPECT_EQ(drawn[0].srcX, 100);
    EXPECT_EQ(drawn[0].srcY, 200);
    // Two cells past the offset: 100 + 2 * 16 = 132. The centre, drawn last, lies one cell past
    // it, at 116.
    EXPECT_EQ(drawn[3].srcX, 132);
    EXPECT_EQ(drawn[3].srcY, 232);
    EXPECT_EQ(drawn[8].srcX, 116);
    EXPECT_EQ(drawn[8].srcY, 216);
}

struct CoverCase {
    int x, y, columns, rows;
    Rect covered;
};

TEST_F(FrameTest, PanelCoversItsCells) {
    const CoverCase cases[] = {
        {48, 416, 42, 8, {48, 416, 752, 576, 0, 0}},
        {32, 336, 17, 3, {32, 336, 336, 416, 0, 0}},  // 304 by 80
        {10, 20, 0, 0, {10, 20, 42, 52, 0, 0}},       // two cells square
    };
    for (const CoverCase& c : cases) {
        Frame f = frame(16, c.x, c.y, c.columns, c.rows);
        Rect covered = bounds(pieces(f));
        // bounds starts from a copy of a piece and so carries that piece's source corner, which ==
        // would compare too.
        covered.srcX = covered.srcY = 0;
        EXPECT_EQ(covered, c.covered) << c.columns << " by " << c.rows;
    }
}

// All nine draws are still made; the edges and the centre just come out with zero width or height.
// The corners come first in drawing order, hence the test on index 4.
TEST_F(FrameTest, WithoutMiddleCellsOnlyTheCornersHaveArea) {
    Frame f = frame(16, 10, 20, 0, 0);
    const auto drawn = pieces(f);
    ASSERT_EQ(drawn.size(), 9u);
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        const bool hasArea = drawn[i].x2 > drawn[i].x1 && drawn[i].y2 > drawn[i].y1;
        EXPECT_EQ(hasArea, i < 4) << drawn[i];
    }
}

// Differs from a single sprite, whose draw returns false in the same situation. The true result is
// checked inside pieces.
TEST_F(FrameTest, UnloadedPictureDrawsNothingButReportsTrue) {
    Loader unloaded("image/card.png", {255, 255, 255});
    Frame f = frame(16, 0, 0, 2, 2);
    f.image = &unloaded;
    EXPECT_TRUE(pieces(f).empty());
    f.image = nullptr;
    EXPECT_TRUE(pieces(f).empty());
    // pieces cleared the record before the second draw, so this also shows that no blend call was
    // made for the null picture.
    EXPECT_TRUE(dxlib_double::calls.empty());
}

}  // namespace
