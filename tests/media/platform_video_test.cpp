// Where the back buffer lands in a window, and what a video device sets up.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/compositor/draw_list.h"
#include "platform/video/headless/presenter.h"
#include "platform/video/viewport.h"

namespace {

TEST(ViewportTest, KeepsTheAspectRatioCentred) {
    struct Case {
        int windowWidth, windowHeight;
        int x, y, width, height;
    };
    const Case cases[] = {
        {800, 600, 0, 0, 800, 600},                            // same size
        {1600, 1200, 0, 0, 1600, 1200},                        // twice
        {1000, 600, 100, 0, 800, 600},                         // wider: bars left and right
        {800, 700, 0, 50, 800, 600},                           // taller: bars above and below
        {400, 600, 0, 150, 400, 300},   {0, 600, 0, 0, 0, 0},  // minimised
    };
    for (const Case& c : cases) {
        const auto viewport = tovra::platform::video::fitViewport(c.windowWidth, c.windowHeight, 800, 600);
        SCOPED_TRACE(std::to_string(c.windowWidth) + "x" + std::to_string(c.windowHeight));
        EXPECT_EQ(viewport.windowWidth, c.windowWidth);
        EXPECT_EQ(viewport.windowHeight, c.windowHeight);
        EXPECT_EQ(viewport.x, c.x);
        EXPECT_EQ(viewport.y, c.y);
        EXPECT_EQ(viewport.width, c.width);
        EXPECT_EQ(viewport.height, c.height);
    }
}

// Keys typed into an input method would come as text and never as key
// events, so the keyboard state would miss them.
TEST(VideoDeviceTest, AWindowTakesNoText) {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    ASSERT_TRUE(SDL_IsTextInputActive()) << "SDL no longer takes text from the start";
    SDL_Quit();
    std::string error;
    const auto window = tovra::platform::video::headless::openHeadlessPresenter({}, true, false, error);
    ASSERT_NE(window, nullptr) << error;
    EXPECT_FALSE(SDL_IsTextInputActive());
}

// Shown, the headless device holds after every present what a window
// showing only the changed rows would hold: the frame, whatever part of it
// changed. Unshown, it shows nothing and takes no changes.
TEST(VideoDeviceTest, AShownHeadlessWindowHoldsEveryFramePresented) {
    namespace compositor = tovra::platform::compositor;
    constexpr int kWidth = 40, kHeight = 30;
    std::string error;
    const auto unseen = tovra::platform::video::headless::openHeadlessPresenter({}, true, false, error);
    ASSERT_NE(unseen, nullptr) << error;
    EXPECT_FALSE(unseen->showsFrames());
    EXPECT_EQ(tovra::platform::video::headless::shownPixels(*unseen), nullptr);

    tovra::platform::common::WindowSettings settings;
    settings.width = kWidth;
    settings.height = kHeight;
    const auto window = tovra::platform::video::headless::openHeadlessPresenter(settings, true, true, error);
    ASSERT_NE(window, nullptr) << error;
    ASSERT_TRUE(window->showsFrames());
    std::vector<std::uint8_t> rgba(8 * 6 * 4);
    for (std::size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<std::uint8_t>(i * 37 | 3);
    const auto picture = std::make_shared<const compositor::Bitmap565>(
        compositor::Bitmap565::fromRgba(rgba.data(), 8, 6, true, 0x000000));
    compositor::DrawList drawing;
    ASSERT_TRUE(drawing.create(kWidth, kHeight, 0));
    struct Frame {
        const char* name;
        std::uint16_t fill;
        int pictureAt;  // the picture's top row, or -1 for none
    };
    const Frame frames[] = {
        {"a fill", 0xF800, -1},         {"a picture on it", 0xF800, 10},
        {"the same again", 0xF800, 10}, {"the picture moved", 0xF800, 20},
        {"another fill", 0x001F, -1},   {"the picture on that", 0x001F, 3},
    };
    for (const Frame& frame : frames) {
        SCOPED_TRACE(frame.name);
        drawing.fill(frame.fill);
        if (frame.pictureAt >= 0) {
            drawing.setBlendAlpha(200);
            drawing.drawPicture(picture, {5, frame.pictureAt, 13, frame.pictureAt + 6, 0, 0, 8, 6});
            drawing.setBlendAlpha(255);
        }
        drawing.endFrame(window->showsFrames());
        ASSERT_TRUE(window->present(drawing));
        const std::vector<std::uint16_t>* shown = tovra::platform::video::headless::shownPixels(*window);
        ASSERT_NE(shown, nullptr);
        const std::uint16_t* pixels = drawing.screen().pixels();
        EXPECT_EQ(*shown, std::vector<std::uint16_t>(pixels, pixels + kWidth * kHeight));
    }
}

}  // namespace
