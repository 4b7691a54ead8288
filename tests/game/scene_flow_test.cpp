// The game window's start-up, the title's Return, and the shut-down that
// gives every picture back.
#include <gtest/gtest.h>

#include "game/Card.h"
#include "game/GameWindow.h"
#include "game/Shop.h"
#include "game/Title.h"
#include "game_harness.h"

namespace {

// init() alone makes the title current, before a frame has run. Return is scripted for frame 3, so
// frame 2 must show no request, frame 3 a pending one, and frame 4 the new scene.
TEST(SceneFlow, StartUpEntersTheTitleAndReturnOpensTheCardDrawNextFrame) {
    GameSession session(database(hero("One") + hero("Two")).c_str());
    session.schedule({{"return", 3}});
    session.startGame();
    GameWindow& window = GameWindow::instance();
    EXPECT_EQ(window.scenes.current, &Title::instance());
    EXPECT_EQ(window.exitStatus(), 0);
    EXPECT_GE(Title::instance().bossImage.loadCount, 1);
    session.runTo(2);
    EXPECT_FALSE(window.scenes.pending);
    session.runTo(3);
    EXPECT_EQ(window.scenes.current, &Title::instance()) << "the title still draws the frame of the press";
    EXPECT_TRUE(window.scenes.pending);
    session.runTo(4);
    EXPECT_EQ(window.scenes.current, &Shop::instance());
    // Changing scenes makes the title give back its pictures, so a count above 0 here would be a
    // leaked load.
    EXPECT_EQ(Title::instance().bossImage.loadCount, 0);
    EXPECT_EQ(Title::instance().buttonImage.loadCount, 0);
    EXPECT_EQ(players[0].cards.size(), 1u) << "entering the card draw deals the first card";
}

// Return in frame 2 makes the card draw current in frame 3; running to frame 5 leaves it well
// settled, with its pictures loaded, when the shut-down comes.
TEST(SceneFlow, ShutDownLeavesTheSceneAndReleasesEveryPicture) {
    GameSession session(
        database(hero("One", "A", 1, 1, "image/attr.png") + hero("Two", "B", 1, 1, "image/attr.png")).c_str());
    session.schedule({{"return", 2}});
    session.startGame();
    session.runTo(5);
    GameWindow& window = GameWindow::instance();
    ASSERT_EQ(window.scenes.current, &Shop::instance());
    ASSERT_EQ(cardImages[0].loadCount, 1);
    // The destructor calls exit() again because gameUp is still set, so exit() must tolerate a
    // second call.
    window.exit();
    EXPECT_EQ(window.scenes.current, nullptr);
    EXPECT_EQ(Shop::instance().frameImage.loadCount, 0);
    EXPECT_EQ(window.backgroundImage.loadCount, 0);
    for (std::size_t i = 0; i < cardImages.size(); ++i) {
        EXPECT_EQ(cardImages[i].loadCount, 0);
        // A picture without loads holds handle -1, so both fields have to agree.
        EXPECT_EQ(cardImages[i].handle, -1);
    }
}

}  // namespace
