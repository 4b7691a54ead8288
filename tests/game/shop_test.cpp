// The card draw: which Return presses deal, what each leaves on the screen,
// the slide-in and the typed message.
#include "game/Shop.h"

#include <gtest/gtest.h>

#include "game/Card.h"
#include "game/GameWindow.h"
#include "game/Strategy.h"
#include "game_harness.h"

namespace {

// The title's Return at frame 1 makes the card draw current from frame 2.
constexpr int shopEntered = 2;

// What one accepted Return leaves behind, compared in the very frame of the press, before the new
// message has shown a character.
struct AcceptedPress {
    std::int32_t dealStep;
    std::size_t playerCards;
    std::size_t opponentCards;
    const char* label;
    const char* message;
};

// Long enough between presses for the card to rest and the message to be typed.
constexpr int pressGap = 300;

// Entering the scene deals the player's first card, so presses 1 to 3 bring that hand to four and
// presses 4 to 7 fill the opponent's. Press 8 deals nothing and replays the last card's slide, and
// press 9 asks for the card selection.
TEST(Shop, AcceptedPressesDealOneCardTableEightTimes) {
    const AcceptedPress table[] = {
        {1, 2, 0, "プレイヤー", "あなたのカードを引きます(2枚目)\nEnterキーを押してください"},
        {2, 3, 0, "プレイヤー", "あなたのカードを引きます(3枚目)\nEnterキーを押してください"},
        {3, 4, 0, "プレイヤー", "あなたのカードを引きます(4枚目)\nEnterキーを押してください"},
        {4, 4, 1, "プレイヤー", "対戦相手のカードを引きます(1枚目)\nEnterキーを押してください"},
        {5, 4, 2, "対戦相手", "対戦相手のカードを引きます(2枚目)\nEnterキーを押してください"},
        {6, 4, 3, "対戦相手", "対戦相手のカードを引きます(3枚目)\nEnterキーを押してください"},
        {7, 4, 4, "対戦相手", "対戦相手のカードを引きます(4枚目)\nEnterキーを押してください"},
        {8, 4, 4, "対戦相手", "カードダスは終了です\nEnterキーを押してください"},
    };
    // A single table card makes the random draw predictable, so the hands can be checked by name
    // at the end.
    GameSession session(database(hero("Only", "B", 120, 15)).c_str());
    std::vector<Press> keys = {{"return", 1}};
    for (int i = 1; i <= 9; ++i) {
        // Press 1 falls on frame 302, press 8 on 2402 and press 9 on 2702.
        keys.push_back({"return", shopEntered + i * pressGap});
    }
    session.schedule(keys);
    session.startGame();
    session.runTo(shopEntered);
    Shop& shop = Shop::instance();
    ASSERT_EQ(GameWindow::instance().scenes.current, &shop);
    EXPECT_EQ(Shop::dealStep, 0);
    EXPECT_EQ(Shop::dealTarget, &players[0]);
    EXPECT_EQ(Shop::shopMessage, "あなたのカードを引きます。(1枚目)\nEnterキーを押してください");
    EXPECT_EQ(shop.ownerLabel.text, "プレイヤー");
    ASSERT_EQ(players[0].cards.size(), 1u);

    for (int i = 0; i < 8; ++i) {
        const AcceptedPress& expected = table[i];
        session.runTo(shopEntered + (i + 1) * pressGap);
        SCOPED_TRACE(testing::Message() << "press " << i + 1);
        EXPECT_EQ(Shop::dealStep, expected.dealStep);
        EXPECT_EQ(players[0].cards.size(), expected.playerCards);
        EXPECT_EQ(players[1].cards.size(), expected.opponentCards);
        // The label lags one deal behind: press 4 gives the opponent a card while the label still
        // names the player, and press 5 changes it.
        EXPECT_EQ(shop.ownerLabel.text, expected.label);
        EXPECT_EQ(Shop::shopMessage, expected.message);
        EXPECT_EQ(shop.messageArea.text(), "") << "the message is typed anew";
        EXPECT_EQ(Shop::slideFrames, 0);
        // dealTarget names who receives the next card, so it switches to the opponent at press 3
        // (i = 2), one press before the receiver below does.
        EXPECT_EQ(Shop::dealTarget, &players[i < 2 ? 0 : 1]);
        const Player& receiver = players[i < 3 ? 0 : 1];
        if (i < 7) {
            // shownCard points at the sprite inside the hand's own card, not at a copy.
            EXPECT_EQ(shop.shownCard, &receiver.cards.last().sprite);
        }
        EXPECT_FALSE(GameWindow::instance().scenes.pending);
    }
    EXPECT_EQ(shop.shownCard, &players[1].cards.last().sprite) << "the last card slides in once more";

    session.runTo(shopEntered + 9 * pressGap);
    EXPECT_TRUE(GameWindow::instance().scenes.pending);
    EXPECT_EQ(GameWindow::instance().scenes.next, &Strategy::instance());
    session.frame();
    EXPECT_EQ(GameWindow::instance().scenes.current, &Strategy::instance());
    EXPECT_EQ(shop.frameImage.loadCount, 0);
    for (const Player& participant : players) {
        for (std::size_t i = 0; i < participant.cards.size(); ++i) {
            const Card& card = participant.cards[i];
            // Hands hold copies of the table card, yet these still share its picture.
            EXPECT_NE(&card, &cardTable[0]);
            EXPECT_EQ(card.name, "Only");
            EXPECT_EQ(card.hp, 120);
            EXPECT_EQ(card.sprite.image, &cardImages[0]);
        }
    }
}

// The press at 10 finishes the message, the one at 12 deals, and those at 60 and 112 fall within
// the slide and do nothing. At 114 the card rests while the message is still being typed, so that
// press completes the text and deals no card.
TEST(Shop, APressWhileTypingCompletesTheMessageAndPressesWhileSlidingAreIgnored) {
    GameSession session(database(hero("One") + hero("Two")).c_str());
    session.schedule({{"return", 1}, {"return", 10}, {"return", 12}, {"return", 60}, {"return", 112}, {"return", 114}});
    session.startGame();
    Shop& shop = Shop::instance();

    session.runTo(10);
    EXPECT_EQ(shop.messageArea.text(), Shop::shopMessage);
    EXPECT_EQ(Shop::dealStep, 0);
    EXPECT_EQ(players[0].cards.size(), 1u);

    session.runTo(12);
    EXPECT_EQ(Shop::dealStep, 1);
    EXPECT_EQ(players[0].cards.size(), 2u);

    session.runTo(60);
    EXPECT_EQ(Shop::dealStep, 1) << "the card still slides";
    // Typing waits for the slide to end, so no character has appeared 48 frames after the deal.
    EXPECT_EQ(shop.messageArea.text(), "");
    session.runTo(112);
    EXPECT_EQ(Shop::dealStep, 1) << "the hundredth update after the deal still slides";
    session.runTo(114);
    EXPECT_EQ(shop.messageArea.text(), Shop::shopMessage) << "the card rests: the press completes the message";
    EXPECT_EQ(Shop::dealStep, 1);
}

TEST(Shop, TheCardSlidesInAndRestsAtItsPlace) {
    GameSession session(database(hero("Rider", "A", 100, 7)).c_str());
    // Return at 1 leaves the title, at 3 completes the message and at 5 deals, so frame 5 is the
    // start of the slide.
    session.schedule({{"return", 1}, {"return", 3}, {"return", 5}});
    session.startGame();
    Shop& shop = Shop::instance();
    session.runTo(5);
    ASSERT_EQ(Shop::dealStep, 1);
    EXPECT_EQ(shop.shownCard->x, 800) << "drawn just outside the right edge in the frame of the deal";
    // The card travels 560 pixels, from 800 to 240, in 100 frames, with the distance covered cut
    // to a whole number. After 1 frame 5.6 becomes 5, giving 795; after 99 frames 554.4 becomes
    // 554, giving 246. From frame 100 on it stays at 240.
    const int xAfter[][2] = {{1, 795}, {2, 789}, {50, 520}, {99, 246}, {100, 240}, {101, 240}, {150, 240}};
    for (const auto& [frames, x] : xAfter) {
        session.runTo(5 + frames);
        EXPECT_EQ(shop.shownCard->x, x) << frames << " frames after the deal";
        EXPECT_EQ(shop.frameSprite.x, x);
    }
    EXPECT_EQ(shop.shownCard->y, 140);
    // The texts keep fixed distances from the card's corner at (240, 140): the name is 32 right
    // and 7 down, the two values are 140 and 244 right and both 215 down.
    EXPECT_EQ(shop.nameLine.x, 272);
    EXPECT_EQ(shop.nameLine.y, 147);
    EXPECT_EQ(shop.apLine.x, 380);
    EXPECT_EQ(shop.hpLine.x, 484);
    EXPECT_EQ(shop.hpLine.y, 355);
    EXPECT_EQ(shop.apLine.y, 355);
    EXPECT_EQ(shop.hpLine.align, 2);
    EXPECT_EQ(shop.nameLine.text, "Rider");
    EXPECT_EQ(shop.apLine.text, "7");
    EXPECT_EQ(shop.hpLine.text, "100");
}

TEST(Shop, TheMessageGrowsByOneWholeCharacterEveryFourthFrame) {
    GameSession session(database(hero("One")).c_str());
    session.schedule({{"return", 1}});
    session.startGame();
    session.runTo(1);
    // The tick is static and may hold any value from earlier frames. Zeroing it just before the
    // first frame of the card draw makes characters appear on exact multiples of four.
    Shop::revealTick = 0;
    session.runTo(shopEntered);
    const Shop& shop = Shop::instance();
    // "あなたのカードを引きます。" is double-byte, "(1" single-byte.
    std::size_t expected = 0;
    for (int frame = shopEntered; frame < shopEntered + 4 * 15; ++frame) {
        session.runTo(frame);
        const int drawn = frame - shopEntered + 1;
        // Frame 5 is the fourth drawn and brings the first 2 bytes. The thirteenth character, at
        // drawn = 52, makes 26 bytes; the single-byte "(" and "1" at 56 and 60 bring 27 and 28.
        if (drawn % 4 == 0) {
            expected += drawn / 4 <= 13 ? 2 : 1;
        }
        ASSERT_EQ(shop.messageArea.text().length(), expected) << "frame " << frame;
        // Comparing the prefix as well as the length shows that the right characters were
        // revealed, none cut in half.
        EXPECT_EQ(std::string(Shop::shopMessage.c_str(), expected), shop.messageArea.text().c_str());
    }
}

}  // namespace
