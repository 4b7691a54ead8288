// The announcement's fade and the frame in which it asks for the battle.
#include "game/Ready.h"

#include <gtest/gtest.h>

#include "framework/Blend.h"
#include "game/Battle.h"
#include "game/GameWindow.h"
#include "game_harness.h"

namespace {

// Update n is expected to show alpha n + 64, capped at 255: 65 in update 1, 255 from update 191
// on, then held until the request in update 237.
TEST(Ready, FadesInFrom65AndRequestsTheBattleInUpdate237WhateverTheKeys) {
    GameSession session(database(hero("One") + hero("Two") + hero("Three") + hero("Four")).c_str());
    std::vector<Press> keys = presses({"return", "left", "up", "right", "down"}, 3, 2);
    // Return falls on frames 20, 27 and so on, also on 237 itself, so neither skipping ahead nor
    // delaying the request would go unnoticed.
    for (int frame = 20; frame < 300; frame += 7) {
        keys.push_back({"return", frame});
    }
    session.schedule(keys);
    session.startGame();
    // Has to follow startGame(), which loads the card table. The fixture has four heroes, so both
    // sides start at index 0.
    chooseHeroes(0, 0);
    GameWindow& window = GameWindow::instance();
    Ready& ready = Ready::instance();
    window.scenes.request(&ready);

    session.runTo(1);
    ASSERT_EQ(window.scenes.current, &ready);
    EXPECT_EQ(Ready::frameCount, 65);
    EXPECT_EQ(ready.announcement.alpha, 65);
    EXPECT_EQ(Tovra::lastBlendAlpha, 65) << "the words are the frame's last drawing";
    EXPECT_EQ(ready.announcement.text, "第一回戦");
    for (int update = 2; update <= 236; ++update) {
        session.runTo(update);
        ASSERT_EQ(ready.announcement.alpha, update + 64 <= 255 ? update + 64 : 255) << "update " << update;
        // Checked in each update up to 236, so a request that came even one frame early would fail
        // here.
        ASSERT_FALSE(window.scenes.pending) << "update " << update;
    }
    EXPECT_EQ(ready.announcement.alpha, 255);
    session.runTo(237);
    EXPECT_TRUE(window.scenes.pending);
    EXPECT_EQ(window.scenes.next, &Battle::instance());
    EXPECT_EQ(window.scenes.current, &ready) << "still drawn in the frame of the request";
    // A request made during one frame changes the current scene in the next.
    session.runTo(238);
    EXPECT_EQ(window.scenes.current, &Battle::instance());

    // A second visit fades in from the start again.
    window.scenes.request(&ready);
    session.runTo(239);
    EXPECT_EQ(window.scenes.current, &ready);
    // The counter must restart on entry; continuing from the earlier visit would show 255 at once.
    EXPECT_EQ(ready.announcement.alpha, 65);
}

}  // namespace
