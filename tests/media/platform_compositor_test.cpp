// The compositor's row loops against a plain per-channel reference: every
// draw of pictures and text goes through them, in whole vectors and tails;
// the rows widened for a window's surface against pixman; and the frames a
// draw list keeps against frames composed draw by draw.
#include <gtest/gtest.h>
#include <pixman.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/compositor/draw_list.h"
#include "platform/compositor/row_blend.h"
#include "platform/compositor/widen_row.h"
#include "platform/fonts/font.h"
#include "platform/handles/handle_table.h"

namespace {

namespace compositor = tovra::platform::compositor;

// source over target at alpha, each of the three channels rounded to the
// nearest value.
std::uint16_t referenceBlend(std::uint16_t source, std::uint16_t target, unsigned alpha) {
    const auto channel = [&](int shift, unsigned mask) {
        const unsigned s = (source >> shift) & mask, t = (target >> shift) & mask;
        return ((s * alpha + t * (255 - alpha) + 127) / 255) << shift;
    };
    return static_cast<std::uint16_t>(channel(11, 0x1F) | channel(5, 0x3F) | channel(0, 0x1F));
}

unsigned referenceAlpha(unsigned a, unsigned b) { return (a * b + 127) / 255; }

TEST(CompositorTest, MultiplyAlphaRoundsTheProduct) {
    for (unsigned a = 0; a < 256; ++a) {
        for (unsigned b = 0; b < 256; ++b)
            ASSERT_EQ(compositor::multiplyAlpha(a, b), referenceAlpha(a, b)) << a << " " << b;
    }
}

TEST(CompositorTest, BlendPixelRoundsEachChannel) {
    std::mt19937 random(7);
    std::vector<std::pair<std::uint16_t, std::uint16_t>> pairs = {
        {0xFFFF, 0}, {0, 0xFFFF}, {0xF800, 0x07E0}, {0x001F, 0xFFE0}};
    for (int i = 0; i < 300; ++i) pairs.emplace_back(random() & 0xFFFF, random() & 0xFFFF);
    for (const auto& [source, target] : pairs) {
        for (unsigned alpha = 0; alpha < 256; ++alpha) {
            ASSERT_EQ(compositor::blendPixel(source, target, alpha), referenceBlend(source, target, alpha))
                << source << " over " << target << " at " << alpha;
        }
    }
}

// Rows of every length up to a few vectors, so that whole vectors and every
// tail are covered, at constant alphas from the faintest to opaque.
class RowTest : public ::testing::Test {
protected:
    static constexpr unsigned kAlphas[] = {1, 64, 128, 223, 254, 255};

    void fill(int count) {
        source.resize(count);
        target.resize(count);
        pixelAlpha.resize(count);
        for (int i = 0; i < count; ++i) {
            source[i] = static_cast<std::uint16_t>(random());
            target[i] = static_cast<std::uint16_t>(random());
            // Fully transparent and opaque pixels among the rest.
            const unsigned kind = random() % 4;
            pixelAlpha[i] = static_cast<std::uint8_t>(kind == 0 ? 0 : kind == 1 ? 255 : random() % 256);
        }
    }

    std::mt19937 random{11};
    std::vector<std::uint16_t> source, target;
    std::vector<std::uint8_t> pixelAlpha;
};

TEST_F(RowTest, BlendRowAtAConstantAlpha) {
    for (int count = 0; count < 70; ++count) {
        for (unsigned alpha : kAlphas) {
            fill(count);
            std::vector<std::uint16_t> expected(count);
            for (int i = 0; i < count; ++i) expected[i] = referenceBlend(source[i], target[i], alpha);
            compositor::blendRow(target.data(), source.data(), count, alpha);
            ASSERT_EQ(target, expected) << count << " pixels at " << alpha;
        }
    }
}

TEST_F(RowTest, BlendRowMaskedScalesEachPixelsAlpha) {
    for (int count = 0; count < 70; ++count) {
        for (unsigned alpha : kAlphas) {
            fill(count);
            std::vector<std::uint16_t> expected(count);
            for (int i = 0; i < count; ++i) {
                expected[i] = referenceBlend(source[i], target[i], referenceAlpha(pixelAlpha[i], alpha));
            }
            compositor::blendRowMasked(target.data(), source.data(), pixelAlpha.data(), count, alpha);
            ASSERT_EQ(target, expected) << count << " pixels at " << alpha;
        }
    }
}

TEST_F(RowTest, FillRowMaskedPaintsOneColourThroughCoverage) {
    for (int count = 0; count < 70; ++count) {
        for (unsigned alpha : kAlphas) {
            fill(count);
            const std::uint16_t colour = static_cast<std::uint16_t>(random());
            std::vector<std::uint16_t> expected(count);
            for (int i = 0; i < count; ++i) {
                expected[i] = referenceBlend(colour, target[i], referenceAlpha(pixelAlpha[i], alpha));
            }
            compositor::fillRowMasked(target.data(), colour, pixelAlpha.data(), count, alpha);
            ASSERT_EQ(target, expected) << count << " pixels at " << alpha;
        }
    }
}

// Every RGB565 value, at every offset of a vector and with every tail, as
// pixman writes it into the two 32-bit formats of window surfaces.
TEST(WidenRowTest, WidensEveryValueAsPixmanDoes) {
    // An odd step walks through every value; a row more gives the vectors an end to run past.
    std::vector<std::uint16_t> all(65536 + 256);
    for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<std::uint16_t>(i * 40503u);
    for (const pixman_format_code_t format : {PIXMAN_x8r8g8b8, PIXMAN_a8r8g8b8}) {
        SCOPED_TRACE(format == PIXMAN_x8r8g8b8 ? "x8r8g8b8" : "a8r8g8b8");
        constexpr int kWidth = 256;
        const int rows = static_cast<int>(all.size()) / kWidth;
        std::vector<std::uint32_t> expected(all.size());
        pixman_image_t* source = pixman_image_create_bits(PIXMAN_r5g6b5, kWidth, rows,
                                                          reinterpret_cast<std::uint32_t*>(all.data()), kWidth * 2);
        pixman_image_t* target = pixman_image_create_bits(format, kWidth, rows, expected.data(), kWidth * 4);
        pixman_image_composite32(PIXMAN_OP_SRC, source, nullptr, target, 0, 0, 0, 0, 0, 0, kWidth, rows);
        pixman_image_unref(source);
        pixman_image_unref(target);
        std::vector<std::uint32_t> widened(all.size());
        compositor::widenRow(widened.data(), all.data(), static_cast<int>(all.size()));
        ASSERT_EQ(widened, expected);
        for (int offset = 0; offset < 8; ++offset) {
            for (int count = 0; count < 40; ++count) {
                std::vector<std::uint32_t> part(count + 1, 0x12345678);
                compositor::widenRow(part.data(), all.data() + offset, count);
                for (int i = 0; i < count; ++i) ASSERT_EQ(part[i], expected[offset + i]) << offset << "+" << i;
                ASSERT_EQ(part[count], 0x12345678u) << "written past the row";
            }
        }
    }
}

// ---- Draw lists ------------------------------------------------------------

// A picture whose pixels vary, opaque, keyed (transparent where the key
// is) or with an alpha channel of its own.
std::shared_ptr<const compositor::Bitmap565> makePicture(int width, int height, int kind, std::mt19937& random) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        for (int channel = 0; channel < 3; ++channel) rgba[i + channel] = static_cast<std::uint8_t>(random());
        rgba[i + 3] = static_cast<std::uint8_t>(random());
        if (kind == 1 && random() % 3 == 0) rgba[i] = rgba[i + 1] = rgba[i + 2] = 0;
    }
    return std::make_shared<const compositor::Bitmap565>(
        compositor::Bitmap565::fromRgba(rgba.data(), width, height, kind == 2, 0x000000));
}

struct Draw {
    int kind = 0;  // 0 fill, 1 picture, 2 text
    int picture = 0;
    compositor::Placement placement;
    compositor::ClipRect clip;
    int alpha = 255;
    std::uint16_t colour = 0;
    bool outlined = false;
    std::string text;
};

class DrawListTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 160, kHeight = 120;

    void SetUp() override {
        ASSERT_TRUE(keptFrames.create(kWidth, kHeight, 0));
        ASSERT_TRUE(everyDraw.create(kWidth, kHeight, 0));
        everyDraw.setKeeping(false);
        // The screen-sized opaque background covers the buffer; the others
        // are smaller, and keyed or translucent.
        pictures = {makePicture(kWidth, kHeight, 0, random), makePicture(40, 30, 0, random),
                    makePicture(33, 17, 1, random), makePicture(25, 25, 2, random)};
        const int handle = fonts.load("IPAGothic", 14, -1, 0x03);
        font = fonts.find(handle);
        ASSERT_TRUE(font);
    }

    Draw randomDraw() {
        Draw draw;
        draw.kind = 1 + static_cast<int>(random() % 2);
        draw.picture = 1 + static_cast<int>(random() % 3);
        const auto coordinate = [&](int extent) { return static_cast<int>(random() % (extent + 80)) - 40; };
        draw.placement = {coordinate(kWidth),
                          coordinate(kHeight),
                          coordinate(kWidth),
                          coordinate(kHeight),
                          static_cast<int>(random() % 10) - 2,
                          static_cast<int>(random() % 10) - 2,
                          1 + static_cast<int>(random() % 40),
                          1 + static_cast<int>(random() % 30)};
        draw.clip = random() % 3 == 0 ? compositor::ClipRect{static_cast<int>(random() % 60),
                                                             static_cast<int>(random() % 40), 100, 90}
                                      : compositor::ClipRect{0, 0, kWidth, kHeight};
        draw.alpha = random() % 3 == 0 ? static_cast<int>(random() % 256) : 255;
        draw.colour = static_cast<std::uint16_t>(random());
        draw.outlined = random() % 2 == 0;
        draw.text = std::string("Ag") + static_cast<char>('a' + random() % 26) + "\x8a\xbf";
        return draw;
    }

    // Mostly a cover first (a fill or the background), then a few draws.
    std::vector<Draw> randomFrame() {
        std::vector<Draw> frame;
        if (random() % 8 != 0) {
            Draw cover;
            cover.kind = random() % 2 == 0 ? 0 : 1;
            cover.colour = static_cast<std::uint16_t>(random());
            cover.placement = {0, 0, kWidth, kHeight, 0, 0, kWidth, kHeight};
            cover.clip = {0, 0, kWidth, kHeight};
            frame.push_back(cover);
        }
        for (int count = static_cast<int>(random() % 7); count > 0; --count) frame.push_back(randomDraw());
        return frame;
    }

    void run(compositor::DrawList& list, const Draw& draw) {
        list.setClip(draw.clip.x1, draw.clip.y1, draw.clip.x2, draw.clip.y2);
        list.setBlendAlpha(draw.alpha);
        switch (draw.kind) {
            case 0:
                list.fill(draw.colour);
                break;
            case 1:
                list.drawPicture(pictures[draw.picture], draw.placement);
                break;
            default:
                list.drawText(font, draw.placement.x1, draw.placement.y1, draw.text, draw.colour,
                              draw.outlined ? std::optional<std::uint16_t>(draw.colour ^ 0xFFFF) : std::nullopt);
        }
    }
    void drawBoth(const Draw& draw) {
        run(keptFrames, draw);
        run(everyDraw, draw);
    }
    void expectSamePixels(const std::string& when) {
        const compositor::BackBuffer& composed = keptFrames.composed();
        ASSERT_TRUE(std::equal(composed.pixels(), composed.pixels() + kWidth * kHeight, everyDraw.screen().pixels()))
            << when;
    }
    // Every row whose pixels differ from the frame of the last take is among
    // the rows taken as changed now, as a window showing only those rows
    // needs.
    void expectChangesTaken(const std::string& when) {
        const std::vector<compositor::RowSpan>& changed = keptFrames.takeChangedRows();
        const std::uint16_t* now = keptFrames.composed().pixels();
        for (int row = 0; row < kHeight; ++row) {
            const bool taken = std::any_of(changed.begin(), changed.end(), [&](const compositor::RowSpan& span) {
                return span.first <= row && row < span.last;
            });
            const auto first = lastTaken.begin() + row * kWidth;
            ASSERT_TRUE(taken || std::equal(first, first + kWidth, now + row * kWidth)) << when << ", row " << row;
        }
        lastTaken.assign(now, now + kWidth * kHeight);
    }
    // Draws of the frames below.
    static Draw fillDraw(std::uint16_t colour) {
        Draw fill;
        fill.colour = colour;
        fill.clip = {0, 0, kWidth, kHeight};
        return fill;
    }

    static Draw pictureDraw(int picture, const compositor::Placement& placement, int alpha = 255,
                            compositor::ClipRect clip = {0, 0, kWidth, kHeight}) {
        Draw draw;
        draw.kind = 1;
        draw.picture = picture;
        draw.placement = placement;
        draw.clip = clip;
        draw.alpha = alpha;
        return draw;
    }
    // The frame, shown, and the rows taken as changed after it.
    std::vector<compositor::RowSpan> showFrame(const std::vector<Draw>& frame) {
        for (const Draw& draw : frame) drawBoth(draw);
        keptFrames.endFrame(true);
        everyDraw.endFrame(true);
        return keptFrames.takeChangedRows();
    }

    std::mt19937 random{5};
    tovra::platform::handles::HandleTable handles;
    tovra::platform::fonts::FontLoader fonts{handles};
    std::shared_ptr<tovra::platform::fonts::Font> font;
    std::vector<std::shared_ptr<const compositor::Bitmap565>> pictures;
    compositor::DrawList keptFrames, everyDraw;
    std::vector<std::uint16_t> lastTaken = std::vector<std::uint16_t>(kWidth * kHeight, 0);
};

// Frames that repeat the last, change one draw, or are new; seen or not;
// read at their end, in their middle, or not at all: the buffer the list
// keeps its frames for holds, at every read, what composing each draw as it
// came leaves.
TEST_F(DrawListTest, KeptFramesReadAsFramesComposedDrawByDraw) {
    std::vector<Draw> frame = randomFrame();
    for (int number = 1; number <= 400; ++number) {
        const std::string when = "frame " + std::to_string(number);
        const unsigned change = random() % 10;
        if (change >= 7) {
            frame = randomFrame();
        } else if (change >= 4 && frame.size() > 1) {
            const std::size_t at = 1 + random() % (frame.size() - 1);
            switch (random() % 4) {
                case 0:
                    frame[at] = randomDraw();
                    break;
                case 1:
                    frame[at].placement.x1 += 1;
                    frame[at].placement.x2 += 1;
                    frame[at].text += "x";
                    break;
                case 2:  // the same draw once more, beside itself
                    frame.insert(frame.begin() + static_cast<std::ptrdiff_t>(at), frame[at]);
                    break;
                default:
                    frame.erase(frame.begin() + static_cast<std::ptrdiff_t>(at));
            }
        }
        const std::size_t middle = random() % 4 == 0 ? random() % (frame.size() + 1) : frame.size() + 1;
        for (std::size_t at = 0; at < frame.size(); ++at) {
            if (at == middle) expectSamePixels(when + ", in its middle");
            drawBoth(frame[at]);
        }
        const bool shown = random() % 4 != 0;
        keptFrames.endFrame(shown);
        everyDraw.endFrame(shown);
        if (shown || random() % 2 == 0) expectSamePixels(when);
        if (shown) expectChangesTaken(when);
    }
}

// The drawing state is the list's: a call keeps the drawing area and the
// opacity it was made at, ordered and clamped to the buffer, whatever the
// program sets before the frame is composed.
TEST_F(DrawListTest, EachCallKeepsTheDrawingStateItWasMadeAt) {
    struct Case {
        const char* area;
        int x1, y1, x2, y2;
        compositor::ClipRect kept;
    };
    const Case cases[] = {
        {"inside", 10, 20, 70, 50, {10, 20, 70, 50}},
        {"corners reversed", 70, 50, 10, 20, {10, 20, 70, 50}},
        {"beyond every side", -30, -5, kWidth + 9, kHeight + 1, {0, 0, kWidth, kHeight}},
        {"wholly outside", kWidth + 5, 3, kWidth + 40, 9, {kWidth, 3, kWidth, 9}},
    };
    const std::uint16_t background = compositor::rgb565(0, 0, 255);
    const compositor::Bitmap565& picture = *pictures[0];
    for (const Case& c : cases) {
        SCOPED_TRACE(c.area);
        for (const int alpha : {255, 96}) {
            keptFrames.setClip(0, 0, kWidth, kHeight);
            keptFrames.setBlendAlpha(255);
            keptFrames.fill(background);
            keptFrames.setClip(c.x1, c.y1, c.x2, c.y2);
            EXPECT_EQ(keptFrames.clip(), c.kept);
            keptFrames.setBlendAlpha(alpha);
            keptFrames.drawPicture(pictures[0], {0, 0, kWidth, kHeight, 0, 0, kWidth, kHeight});
            // Set again before the frame is composed: no call made sees it.
            keptFrames.setClip(0, 0, kWidth, kHeight);
            keptFrames.setBlendAlpha(255);
            keptFrames.endFrame(true);
            const std::uint16_t* pixels = keptFrames.composed().pixels();
            for (int y = 0; y < kHeight; ++y) {
                for (int x = 0; x < kWidth; ++x) {
                    const bool inside = x >= c.kept.x1 && x < c.kept.x2 && y >= c.kept.y1 && y < c.kept.y2;
                    const std::uint16_t expected =
                        inside ? compositor::blendPixel(picture.row(y)[x], background, static_cast<unsigned>(alpha))
                               : background;
                    ASSERT_EQ(pixels[y * kWidth + x], expected) << "alpha " << alpha << " at " << x << "," << y;
                }
            }
        }
    }
    for (const auto& [given, kept] : {std::pair{300, 255}, {-4, 0}, {128, 128}}) {
        keptFrames.setBlendAlpha(given);
        EXPECT_EQ(keptFrames.blendAlpha(), kept) << given;
    }
}

// A frame of more draws than a list keeps is composed as it goes, and the
// frame after it whole, whatever it repeats.
TEST_F(DrawListTest, AnOverlongFrameIsComposedAsItGoes) {
    for (int number = 1; number <= 3; ++number) {
        drawBoth(fillDraw(0x1234));
        for (std::size_t at = 0; at < compositor::DrawList::kMaxCalls + 5; ++at) {
            Draw draw = randomDraw();
            draw.kind = 1;
            drawBoth(draw);
        }
        keptFrames.endFrame(true);
        everyDraw.endFrame(true);
        expectSamePixels("frame " + std::to_string(number));
        random.seed(9);  // the next frame draws the same again
    }
}

// What a window seen again shows: the last frame ended, while the next is
// still being drawn too, or nothing when the buffer no longer holds it. The
// frames go on as drawn afterwards.
TEST_F(DrawListTest, TheLastFrameIsTheOneEndedWhileTheNextIsInTheMaking) {
    enum class Next { nothing, drawn, drawnAndRead, overlong };
    const struct {
        const char* what;
        bool lastSeen;
        Next next;
        bool held;
    } cases[] = {
        {"nothing drawn since a frame seen", true, Next::nothing, true},
        {"nothing drawn since a frame nobody saw", false, Next::nothing, true},
        {"the next frame drawn, after one seen", true, Next::drawn, true},
        {"the next frame drawn, after one nobody saw", false, Next::drawn, true},
        {"the next frame drawn and read", true, Next::drawnAndRead, false},
        {"the next frame overlong", true, Next::overlong, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Two different frames, the second covering and ended as the case says.
        showFrame(randomFrame());
        for (const Draw& draw : randomFrame()) drawBoth(draw);
        drawBoth(fillDraw(0x4321));
        drawBoth(pictureDraw(1, {10, 10, 50, 40, 0, 0, 40, 30}));
        keptFrames.endFrame(c.lastSeen);
        everyDraw.endFrame(c.lastSeen);
        const compositor::BackBuffer& drawn = everyDraw.screen();
        const std::vector<std::uint16_t> last(drawn.pixels(), drawn.pixels() + kWidth * kHeight);

        const std::size_t calls = c.next == Next::overlong ? compositor::DrawList::kMaxCalls + 1 : 3;
        if (c.next != Next::nothing) drawBoth(fillDraw(0x0F0F));
        for (std::size_t at = 1; c.next != Next::nothing && at < calls; ++at) drawBoth(randomDraw());
        if (c.next == Next::drawnAndRead) keptFrames.composed();

        const compositor::BackBuffer* shown = keptFrames.lastFrame();
        ASSERT_EQ(shown != nullptr, c.held);
        if (shown) {
            EXPECT_TRUE(std::equal(last.begin(), last.end(), shown->pixels()));
        }
        keptFrames.endFrame(true);
        everyDraw.endFrame(true);
        expectSamePixels("the frame after");
    }
    // Frames not kept are composed as they are drawn.
    everyDraw.endFrame(true);
    EXPECT_NE(everyDraw.lastFrame(), nullptr);
    run(everyDraw, fillDraw(0x1111));
    EXPECT_EQ(everyDraw.lastFrame(), nullptr);
}

}  // namespace

namespace {

using Spans = std::vector<compositor::RowSpan>;

// A covering frame that differs from the last is shown by the rows its
// differing calls reach, apart where they lie apart, without comparing
// them; the rows it does not compare are compared again once a frame that
// does not cover draws into them, even where the copy kept of them holds
// what the frame draws.
TEST_F(DrawListTest, ACoveringFrameShowsTheRowsItsDifferingCallsReach) {
    keptFrames.takeChangedRows();  // the first, which gives every row
    const Draw fill = fillDraw(0);
    const Draw high = pictureDraw(1, {20, 10, 60, 40, 0, 0, 40, 30});
    const Draw low = pictureDraw(1, {20, 80, 60, 110, 0, 0, 40, 30});
    Draw label;
    label.kind = 2;
    label.placement.x1 = 90;
    label.placement.y1 = 50;
    label.colour = compositor::rgb565(255, 255, 255);
    label.clip = {0, 0, kWidth, kHeight};
    label.text = "Ag";
    Draw relabelled = label;
    relabelled.text = "Aj";
    const compositor::ClipRect before = font->extent(90, 50, "Ag", false), after = font->extent(90, 50, "Aj", false);
    const Spans labelRows{{before.y1, before.y2}};
    const Spans relabelledRows{{std::min(before.y1, after.y1), std::max(before.y2, after.y2)}};
    struct Step {
        const char* frame;
        std::vector<Draw> draws;
        Spans changed;
    };
    const Step steps[] = {
        {"a picture on black", {fill, high}, {{10, 40}}},
        {"the same again", {fill, high}, {}},
        {"the picture moved down", {fill, low}, {{10, 40}, {80, 110}}},
        // Rows 10..40 hold black now, and their copy the picture of the first frame.
        {"the picture where it was, drawn over the last frame", {high}, {{10, 40}}},
        {"the same over it again", {high}, {}},
        {"black", {fill}, {{10, 40}, {80, 110}}},
        {"a label on black", {fill, label}, labelRows},
        {"the label's text changed", {fill, relabelled}, relabelledRows},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.frame);
        EXPECT_EQ(showFrame(step.draws), step.changed);
        expectSamePixels(step.frame);
    }
}

// A fill is not drawn where a later opaque picture hides it, whatever the
// calls between them draw; where the picture does not set every pixel of
// its destination, the fill stays whole. Each frame moves the picture and
// fills with another colour, so that a fill left out where it shows leaves
// the last frame's pixels.
TEST_F(DrawListTest, AFillHiddenByAnOpaquePictureReadsAsDrawnWhole) {
    const Draw translucent = pictureDraw(3, {10, 10, 150, 110, 0, 0, 25, 25}, 128);
    struct Case {
        const char* picture;
        std::function<std::vector<Draw>(int offset)> draws;
    };
    const Case cases[] = {
        {"the screen's picture moved right",
         [](int o) {
             return std::vector<Draw>{pictureDraw(0, {o, 0, kWidth + o, kHeight, 0, 0, kWidth, kHeight})};
         }},
        {"mirrored and moved down",
         [](int o) {
             return std::vector<Draw>{pictureDraw(0, {kWidth, o, 0, kHeight + o, 0, 0, kWidth, kHeight})};
         }},
        {"inside a drawing area",
         [](int o) {
             return std::vector<Draw>{
                 pictureDraw(0, {o, 0, kWidth + o, kHeight, 0, 0, kWidth, kHeight}, 255, {10, 5, 150, 100})};
         }},
        {"stretched from a part of the picture",
         [](int o) {
             return std::vector<Draw>{pictureDraw(0, {o, 3, kWidth - o, kHeight, 10, 10, 50, 40})};
         }},
        {"with its source partly outside the picture",
         [](int o) {
             return std::vector<Draw>{pictureDraw(0, {o, 0, kWidth + o, kHeight, -7, 0, kWidth, kHeight})};
         }},
        {"at alpha 200",
         [](int o) {
             return std::vector<Draw>{pictureDraw(0, {o, 0, kWidth, kHeight, 0, 0, 99, 77}, 200)};
         }},
        {"keyed",
         [](int o) {
             return std::vector<Draw>{pictureDraw(2, {o, 0, kWidth, kHeight, 0, 0, 33, 17})};
         }},
        {"over a translucent picture",
         [&](int o) {
             return std::vector<Draw>{translucent, pictureDraw(0, {o, 2, kWidth + o, kHeight, 0, 0, kWidth, kHeight})};
         }},
        {"the larger of two",
         [](int o) {
             return std::vector<Draw>{pictureDraw(1, {o, o, 40 + o, 30 + o, 0, 0, 40, 30}),
                                      pictureDraw(0, {0, 10 + o, kWidth, kHeight, 0, 0, kWidth, kHeight - 10})};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        for (int offset = 0; offset < 4; ++offset) {
            std::vector<Draw> frame{fillDraw(static_cast<std::uint16_t>(0x1111 * (offset + 1)))};
            for (const Draw& draw : c.draws(offset)) frame.push_back(draw);
            showFrame(frame);
            expectSamePixels("offset " + std::to_string(offset));
        }
    }
}

}  // namespace
