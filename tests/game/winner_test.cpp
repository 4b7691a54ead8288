// The result: the pairings side by side, and the reset of both participants
// when Return leads back to the title.
#include "game/Winner.h"

#include <gtest/gtest.h>

#include "game/Card.h"
#include "game/GameWindow.h"
#include "game/Title.h"
#include "game_harness.h"

namespace {

// Plays a session up to the result scene and back: heroes are chosen, the result scene is
// requested directly, and the scheduled return then leads to the title. The checks follow the run
// in order, since the hands must still be there at step 3 and be gone by step 5.
TEST(Winner, ReturnGoesBackToTheTitleAndEmptiesBothParticipants) {
    GameSession session(
        database(hero("p1") + hero("p2") + hero("p3") + hero("p4") + hero("o1") + hero("o2") + hero("o3") + hero("o4"))
            .c_str());
    session.schedule({{"return", 4}});
    session.startGame();
    chooseHeroes(0, 4);
    GameWindow& window = GameWindow::instance();
    window.scenes.request(&Winner::instance());
    session.runTo(3);
    ASSERT_EQ(window.scenes.current, &Winner::instance());
    EXPECT_EQ(Winner::instance().heading.text, "結果発表");
    EXPECT_EQ(players[0].cards.size(), 4u) << "the result keeps the hands while it is shown";
    session.runTo(4);
    // The change shows in two stages: at step 4 it is pending with the title as next, and at 5 the
    // title is current.
    EXPECT_TRUE(window.scenes.pending);
    EXPECT_EQ(window.scenes.next, &Title::instance());
    session.runTo(5);
    EXPECT_EQ(window.scenes.current, &Title::instance());
    for (const Player& participant : players) {
        EXPECT_EQ(participant.name, "no name");
        EXPECT_EQ(participant.cards.size(), 0u);
        for (const Card* slot : participant.heroes) {
            EXPECT_EQ(slot, nullptr);
        }
    }
    EXPECT_EQ(Winner::instance().panelImage.loadCount, 0);
}

}  // namespace
