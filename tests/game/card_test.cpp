// Cards copy by value and share their picture; participants empty their
// slots and hands.
#include "game/Card.h"

#include <gtest/gtest.h>

#include "game/CardDatabase.h"
#include "game_harness.h"

namespace {

// The fixture writes type letter "C" and expects the stored value 2. The inner scope matters: the
// copy is changed and then destroyed before the table entry and its picture are checked, so both
// the edit and the destruction must leave them untouched.
TEST(Card, CopySharesThePictureAndLeavesTheTableCardIntact) {
    GameSession session(database(hero("Alpha", "C", 250, 30, "image/attr.png", "yo")).c_str());
    session.startPlatform();
    ASSERT_TRUE(loadCardDatabase());
    {
        Card copy = cardTable[0];
        EXPECT_EQ(copy.name, "Alpha");
        EXPECT_EQ(copy.salute, "yo");
        EXPECT_EQ(copy.type, 2);
        EXPECT_EQ(copy.hp, 250);
        EXPECT_EQ(copy.baseAp, 30);
        EXPECT_EQ(copy.sprite.image, &cardImages[0]);
        copy.name = "Changed";
        copy.sprite.x = 77;
    }
    EXPECT_EQ(cardTable[0].name, "Alpha");
    EXPECT_EQ(cardTable[0].sprite.x, 0);
    // Still 1 once the copy is gone: copying takes no extra load and destruction gives none back.
    EXPECT_EQ(cardImages[0].loadCount, 1);
    EXPECT_NE(cardImages[0].handle, -1);
}

// Both cards are appended before a pointer is taken, so the slots point at their final places in
// the hand.
TEST(Player, ResetChoiceKeepsTheHandAndClearsSlotsAndMarks) {
    Player player;
    player.cards.append(Card());
    player.cards.append(Card());
    player.heroes[1] = &player.cards[0];
    player.extras[5] = &player.cards[1];
    player.cards[0].selected = true;
    player.resetChoice();
    EXPECT_EQ(player.cards.size(), 2u);
    EXPECT_FALSE(player.cards[0].selected);
    EXPECT_EQ(player.heroes[1], nullptr);
    EXPECT_EQ(player.extras[5], nullptr);
}

TEST(Player, ResetEmptiesTheHandAndRenames) {
    Player player;
    player.name = "someone";
    player.cards.append(Card());
    player.heroes[0] = &player.cards[0];
    player.reset();
    EXPECT_EQ(player.name, "no name");
    EXPECT_EQ(player.cards.size(), 0u);
    EXPECT_EQ(player.heroes[0], nullptr);
}

// With one entry, index 0 is the sole valid result; twenty draws give an index past the end a
// chance to show.
TEST(RandomCard, AOneCardTableAlwaysGivesThatCard) {
    GameSession session(database(hero("Only")).c_str());
    session.startPlatform();
    ASSERT_TRUE(loadCardDatabase());
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(randomCard(), &cardTable[0]);
    }
}

// Starts no session and relies on the table being empty, which ~GameSession ensures by clearing it
// after earlier tests.
TEST(RandomCard, AnEmptyTableGivesNoCard) { EXPECT_EQ(randomCard(), nullptr); }

}  // namespace
