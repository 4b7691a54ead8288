// The card selection: keys, wrap-arounds, placing, re-choosing, cancelling
// and confirming; and the opponent's random choice.
#include "game/Strategy.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "game/Card.h"
#include "game/CardDatabase.h"
#include "game/Choices.h"
#include "game/GameWindow.h"
#include "game/Ready.h"
#include "game_harness.h"

namespace {

// The names differ so that a chosen card can be told by name; these become table entries 0 to 3
// and the opponent's 4 to 7.
const char* const playerNames[] = {"Aki", "Ben", "Cho", "Dai"};
const char* const opponentNames[] = {"Eri", "Fuu", "Gen", "Hana"};

std::string eightHeroes() {
    std::string body;
    for (const char* name : playerNames) {
        body += hero(name);
    }
    for (const char* name : opponentNames) {
        body += hero(name);
    }
    return database(body);
}

// Hands as the card draw leaves them, then the card selection made current
// in frame 1; the keys as scheduled.
void enterStrategy(GameSession& session, const std::vector<Press>& keys, std::size_t playerHand = 4) {
    session.schedule(keys);
    // The keys must be scheduled before this call, which writes the script, and the hands dealt
    // after it, because it fills the card table they are copied from.
    session.startGame();
    for (std::size_t i = 0; i < playerHand; ++i) {
        players[0].cards.append(cardTable[i]);
    }
    for (std::size_t i = 4; i < 8; ++i) {
        players[1].cards.append(cardTable[i]);
    }
    // The request takes effect in frame 1, so scripted keys should start at frame 2 to reach this
    // scene.
    GameWindow::instance().scenes.request(&Strategy::instance());
    session.runTo(1);
    ASSERT_EQ(GameWindow::instance().scenes.current, &Strategy::instance());
}

// Keys every other frame from frame 2.
void enterStrategy(GameSession& session, const std::vector<std::string>& keys, std::size_t playerHand = 4) {
    // Key number k, counted from 1, goes down in frame 2k, which is how the tests below find the
    // frame to stop at.
    enterStrategy(session, presses(keys, 2, 2), playerHand);
}

// The state after the keys of one frame ("return+up": both in that frame);
// heroes are hand indexes (-1: empty slot), marks the hand's selected flags
// as a string of 0 and 1.
struct Step {
    const char* keys;
    // The list that has the keyboard: 0 for the rows, 1 for the card or item list, 2 for the
    // buttons.
    std::int32_t mode;
    // Follows the cursor in mode 0 and keeps the row that was left while another list is active,
    // so that Left, placing or cancelling can return to it.
    std::int32_t row;
    // Position in the active list: 0 to 8 in the rows, 0 to 3 in a list of four cards, 0 or 1 on
    // the buttons.
    std::int32_t cursor;
    int heroes[3];
    const char* marks;
};

// Plays step i in frame 2 + 2i and compares the whole state in that same frame, so a reaction that
// came a frame late would fail.
void play(const std::vector<Step>& steps) {
    GameSession session(eightHeroes().c_str());
    std::vector<Press> keys;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        std::stringstream names(steps[i].keys);
        for (std::string key; std::getline(names, key, '+');) {
            // Keys joined by "+" get the same frame number, so their order in the string carries
            // no meaning.
            keys.push_back({key, 2 + 2 * static_cast<int>(i)});
        }
    }
    enterStrategy(session, keys);
    EXPECT_EQ(Strategy::mode, 0);
    EXPECT_EQ(Strategy::row, 0);
    EXPECT_EQ(Strategy::cursor, 0);
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const Step& step = steps[i];
        session.runTo(2 + 2 * static_cast<int>(i));
        SCOPED_TRACE(testing::Message() << "frame " << i + 1 << " " << step.keys);
        EXPECT_EQ(Strategy::mode, step.mode);
        EXPECT_EQ(Strategy::row, step.row);
        EXPECT_EQ(Strategy::cursor, step.cursor);
        for (int round = 0; round < 3; ++round) {
            // Compares addresses: a slot must point at the card in the player's hand, and a copy
            // with equal values would not pass.
            const Card* expected = step.heroes[round] < 0 ? nullptr : &players[0].cards[step.heroes[round]];
            EXPECT_EQ(players[0].heroes[round], expected) << "round " << round + 1;
        }
        for (std::size_t card = 0; card < 4; ++card) {
            EXPECT_EQ(players[0].cards[card].selected, step.marks[card] == '1') << "card " << card;
        }
        // None of the tables confirms a full line-up, so no step may ask for another scene.
        EXPECT_FALSE(GameWindow::instance().scenes.pending);
    }
}

// Walks over both ends of the three lists: rows between 0 and 8, the list between 0 and 3, buttons
// between 0 and 1. It also shows which lists ignore Left or Right, and that Return on an item row
// leaves slots and marks alone.
TEST(Strategy, KeysMoveAndWrapInEachList) {
    play({
        {"up", 0, 8, 8, {-1, -1, -1}, "0000"},
        {"down", 0, 0, 0, {-1, -1, -1}, "0000"},
        {"down", 0, 1, 1, {-1, -1, -1}, "0000"},
        {"right", 2, 1, 0, {-1, -1, -1}, "0000"},
        {"up", 2, 1, 1, {-1, -1, -1}, "0000"},
        {"up", 2, 1, 0, {-1, -1, -1}, "0000"},
        {"down", 2, 1, 1, {-1, -1, -1}, "0000"},
        {"down", 2, 1, 0, {-1, -1, -1}, "0000"},
        {"return", 2, 1, 0, {-1, -1, -1}, "0000"},  // "決定" without heroes does nothing
        {"left", 0, 1, 1, {-1, -1, -1}, "0000"},
        {"left", 0, 1, 1, {-1, -1, -1}, "0000"},  // only the buttons know Left
        {"return", 1, 1, 0, {-1, -1, -1}, "0000"},
        {"right", 1, 1, 0, {-1, -1, -1}, "0000"},  // only the rows know Right
        {"up", 1, 1, 3, {-1, -1, -1}, "0000"},
        {"down", 1, 1, 0, {-1, -1, -1}, "0000"},
        {"down", 1, 1, 1, {-1, -1, -1}, "0000"},
        {"return", 0, 1, 1, {-1, -1, -1}, "0000"},  // an item row stores nothing
        {"up", 0, 0, 0, {-1, -1, -1}, "0000"},
        {"right", 2, 0, 0, {-1, -1, -1}, "0000"},  // always onto "決定"
    });
}

// The expected states fix the order within a frame: Return first, then Left or Right, then Up or
// Down. In the first step Return opens the card list at 0 and Up then wraps it to 3; the other way
// round, the cursor would have moved in the rows before Return acted.
TEST(Strategy, KeysOfOneFrameActInTurnOnWhatTheEarlierOnesLeft) {
    play({
        {"up+return", 1, 0, 3, {-1, -1, -1}, "0000"},    // Up wraps in the list that Return opened
        {"right+return", 2, 0, 0, {3, -1, -1}, "0001"},  // Right after Return placed the card
        {"down", 2, 0, 1, {3, -1, -1}, "0001"},
        {"up+left", 0, 8, 8, {3, -1, -1}, "0001"},       // Up wraps the rows that Left returned to
        {"down+right", 2, 8, 1, {3, -1, -1}, "0001"},    // Down moves on the buttons Right opened
        {"down+return", 0, 0, 0, {-1, -1, -1}, "0000"},  // "キャンセル", then Down wraps row 8
        {"down+return", 1, 0, 1, {-1, -1, -1}, "0000"},  // Down in the card list Return opened
    });
}

// Hero slots belong to rows 0, 3 and 6 for rounds 1 to 3, so placing in row 3 fills heroes[1]. The
// marks are tracked apart from the slots: after the replacement three cards are marked but two
// slots are filled, and cancelling clears both together.
TEST(Strategy, PlacingReChoosingAndCancelling) {
    play({
        {"return", 1, 0, 0, {-1, -1, -1}, "0000"},
        {"down", 1, 0, 1, {-1, -1, -1}, "0000"},
        {"return", 0, 0, 0, {1, -1, -1}, "0100"},
        {"down", 0, 1, 1, {1, -1, -1}, "0100"},
        {"down", 0, 2, 2, {1, -1, -1}, "0100"},
        {"down", 0, 3, 3, {1, -1, -1}, "0100"},
        {"return", 1, 3, 0, {1, -1, -1}, "0100"},
        {"down", 1, 3, 1, {1, -1, -1}, "0100"},
        {"return", 0, 3, 3, {1, -1, -1}, "0100"},  // a placed card is not placed twice
        {"return", 1, 3, 0, {1, -1, -1}, "0100"},
        {"return", 0, 3, 3, {1, 0, -1}, "1100"},
        {"up", 0, 2, 2, {1, 0, -1}, "1100"},
        {"up", 0, 1, 1, {1, 0, -1}, "1100"},
        {"up", 0, 0, 0, {1, 0, -1}, "1100"},
        {"return", 1, 0, 0, {1, 0, -1}, "1100"},
        {"down", 1, 0, 1, {1, 0, -1}, "1100"},
        {"down", 1, 0, 2, {1, 0, -1}, "1100"},
        {"return", 0, 0, 0, {2, 0, -1}, "1110"},  // replaced; the first card stays marked
        {"down", 0, 1, 1, {2, 0, -1}, "1110"},
        {"right", 2, 1, 0, {2, 0, -1}, "1110"},
        {"return", 2, 1, 0, {2, 0, -1}, "1110"},  // round 3 is still empty
        {"down", 2, 1, 1, {2, 0, -1}, "1110"},
        {"return", 0, 1, 1, {-1, -1, -1}, "0000"},  // "キャンセル": back to the last edited row
    });
}

// With no cards, Return has nothing to place and the list stays open, while Up and Down have
// nothing to wrap to: the cursor must stay at 0 and not become -1.
TEST(Strategy, AnEmptyHandIgnoresReturnAndUpInTheCardList) {
    GameSession session(eightHeroes().c_str());
    enterStrategy(session, {"return", "return", "up", "down"}, 0);
    session.runTo(2);
    EXPECT_EQ(Strategy::mode, 1);
    session.runTo(4);
    EXPECT_EQ(Strategy::mode, 1);
    EXPECT_EQ(Strategy::cursor, 0);
    session.runTo(6);
    EXPECT_EQ(Strategy::cursor, 0);
    session.runTo(8);
    EXPECT_EQ(Strategy::cursor, 0);
    EXPECT_EQ(players[0].heroes[0], nullptr);
}

// Sixteen keys fall on frames 2 to 32. Row 0 takes card 3 after Up wraps, three Downs lead to row
// 3 for card 0, three more to row 6 for card 1. Right in frame 30 reaches the buttons and Return
// in frame 32 confirms.
TEST(Strategy, ConfirmingWritesBothLineUpsAndRequestsTheAnnouncement) {
    GameSession session(eightHeroes().c_str());
    // Round 1 gets the fourth card, round 2 the first, round 3 the second.
    enterStrategy(session, {"return", "up", "return", "down", "down", "down", "return", "return", "down", "down",
                            "down", "return", "down", "return", "right", "return"});
    session.runTo(30);
    EXPECT_FALSE(GameWindow::instance().scenes.pending);
    // Started after frame 30, so the capture holds just what the confirmation prints.
    session.beginCapture();
    session.runTo(32);
    const std::string console = session.endCapture();
    ASSERT_NE(players[0].heroes[2], nullptr);
    EXPECT_EQ(players[0].heroes[0]->name, "Dai");
    EXPECT_EQ(players[0].heroes[1]->name, "Aki");
    EXPECT_EQ(players[0].heroes[2]->name, "Ben");

    std::set<const Card*> picked;
    std::string opponentLines;
    for (const Card* chosen : players[1].heroes) {
        ASSERT_NE(chosen, nullptr);
        // These two bounds prove that the slot points into the opponent's own hand, neither at the
        // card table nor into the player's hand.
        EXPECT_GE(chosen, &players[1].cards[0]);
        EXPECT_LE(chosen, &players[1].cards.last());
        picked.insert(chosen);
        // Collected in slot order, because the choice is random but the console must list the same
        // cards in round order.
        opponentLines += std::string(chosen->name.c_str()) + "\n";
    }
    EXPECT_EQ(picked.size(), 3u);
    EXPECT_EQ(console, utf8(u8"\n【プレイヤーが選択したカード】\nDai\nAki\nBen\n\n【対戦相手が選択したカード】\n") +
                           opponentLines);
    EXPECT_EQ(Strategy::mode, 2) << "the buttons keep the keyboard";
    EXPECT_TRUE(GameWindow::instance().scenes.pending);
    EXPECT_EQ(GameWindow::instance().scenes.next, &Ready::instance());
    // Unlike the player's choice, the opponent's leaves no mark on the card.
    EXPECT_FALSE(players[1].heroes[0]->selected);
    session.frame();
    EXPECT_EQ(GameWindow::instance().scenes.current, &Ready::instance());
    EXPECT_EQ(Strategy::instance().panelImage.loadCount, 0);
}

// Picks again and again without resetting the player, so each run must overwrite the slots of the
// one before. Three distinct addresses and no null mean that three different cards were named.
TEST(OpponentChoice, NeverNamesTheSameCardTwiceAndUsesEveryCard) {
    GameSession session(eightHeroes().c_str());
    session.startPlatform();
    ASSERT_TRUE(loadCardDatabase());
    for (std::size_t i = 0; i < 4; ++i) {
        players[1].cards.append(cardTable[i]);
    }
    int firstPicks[4] = {};
    // Keeps the lines printed by 400 picks out of the test's output; the captured text is dropped
    // after the loop.
    session.beginCapture();
    for (int run = 0; run < 400; ++run) {
        pickOpponentCards();
        std::set<const Card*> picked(std::begin(players[1].heroes), std::end(players[1].heroes));
        ASSERT_EQ(picked.size(), 3u) << "run " << run;
        ASSERT_EQ(picked.count(nullptr), 0u);
        // Subtracting the hand's first address turns the pointer into a card index from 0 to 3.
        ++firstPicks[players[1].heroes[0] - &players[1].cards[0]];
    }
    session.endCapture();
    for (int count : firstPicks) {
        // An even choice leads about 100 times per card, with a spread near 9, so 60 leaves wide
        // room for chance and still catches a card that is rarely or never first.
        EXPECT_GT(count, 60) << "each card leads about a quarter of the time";
    }
}

// Three cards for three rounds leave no spare, so whatever the order, the set of picks must equal
// the hand.
TEST(OpponentChoice, ThreeCardsAreAllUsed) {
    GameSession session(eightHeroes().c_str());
    session.startPlatform();
    ASSERT_TRUE(loadCardDatabase());
    for (std::size_t i = 0; i < 3; ++i) {
        players[1].cards.append(cardTable[i]);
    }
    session.beginCapture();
    pickOpponentCards();
    const std::string console = session.endCapture();
    std::set<const Card*> picked(std::begin(players[1].heroes), std::end(players[1].heroes));
    EXPECT_EQ(picked, (std::set<const Card*>{&players[1].cards[0], &players[1].cards[1], &players[1].cards[2]}));
    // Compares the heading alone, since the order of the names after it is random.
    EXPECT_EQ(console.substr(0, utf8(u8"\n【対戦相手が選択したカード】\n").size()),
              utf8(u8"\n【対戦相手が選択したカード】\n"));
}

}  // namespace
