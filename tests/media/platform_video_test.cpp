// Where the back buffer lands in a window, and what a video device sets up.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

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

}  // namespace
