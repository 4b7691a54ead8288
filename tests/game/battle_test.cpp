// The battle: the message task's typing timeline, the board's icons, and
// Return at any moment.
#include "game/Battle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/BattleBoard.h"
#include "game/Card.h"
#include "game/GameWindow.h"
#include "game/MessageWindow.h"
#include "game/Ready.h"
#include "game/Task.h"
#include "game/Winner.h"
#include "game_harness.h"

namespace {

// Player's round 1 hero first, opponent's from the fifth table card on.
std::string battleDatabase() {
    // Rin is type A and the fifth hero type C, so the two sides need different icons; "f" is the
    // type B hero. The salutes mix two-byte and one-byte characters for the typing test.
    return database(hero("Rin", "A", 100, 10, "image/attr.png", "参る") + hero("b") + hero("c") + hero("d") +
                    hero("炎の騎士", "C", 100, 10, "image/attr.png", "Go!") + hero("f", "B") + hero("g") + hero("h"));
}

// Leaves the session after frame 1, which already counts as the battle's first update, so a press
// scheduled for frame 1 reaches the battle itself. A failed ASSERT in here ends this helper alone;
// the calling test goes on.
void enterBattle(GameSession& session, const std::vector<Press>& keys = {}) {
    session.schedule(keys);
    session.startGame();
    chooseHeroes(0, 4);
    GameWindow::instance().scenes.request(&Battle::instance());
    session.runTo(1);
    ASSERT_EQ(GameWindow::instance().scenes.current, &Battle::instance());
}

// Refers to the window's live text, so a call made after more frames sees what was typed since.
const String& typed() { return MessageWindow::instance().textArea.text(); }

TEST(Battle, TypesWholeCharactersOnTheTaskTimelineAndStartsOver) {
    // The two texts character by character, as the window must show them grow.
    const std::vector<std::string> playerChars = {"P", "l", "a",  "y",  "e",  "r",  ":",  "\n", "R",
                                                  "i", "n", "「", "参", "る", "」", "\n", "\n"};
    const std::vector<std::string> opponentChars = {"対", "戦", "相", "手", "(",  "C",  "O", "M", ")", ":",
                                                    "\n", "炎", "の", "騎", "士", "「", "G", "o", "!", "」"};
    struct Typed {
        int frame;
        std::string text;
    };
    std::vector<Typed> timeline;
    std::string text;
    int frame = 0;
    for (std::size_t i = 0; i < playerChars.size(); ++i) {
        // The 17 characters come 6 updates apart: "P" at update 6, the last line break at 102.
        frame += 6;
        text += playerChars[i];
        timeline.push_back({frame, text});
    }
    for (std::size_t i = 0; i < opponentChars.size(); ++i) {
        // The second text starts after a longer wait, at 102 + 106 = 208; its other 19 characters
        // follow 6 apart, the last at 322.
        frame += i == 0 ? 106 : 6;
        text += opponentChars[i];
        timeline.push_back({frame, text});
    }
    // The complete text stands until update 428, then empties. The "P" of the next round comes at
    // 434, as long after the clearing as the first "P" came after the start.
    timeline.push_back({frame + 106, ""});
    timeline.push_back({frame + 112, "P"});

    GameSession session(battleDatabase().c_str());
    enterBattle(session);
    const Task* first = Battle::instance().task.get();
    std::string expected;
    std::size_t next = 0;
    for (int update = 1; update <= timeline.back().frame; ++update) {
        session.runTo(update);
        // Between two entries the expected text stays the same, and the comparison runs after
        // every update, so a character that comes early, late or one byte at a time fails right
        // there.
        if (next < timeline.size() && timeline[next].frame == update) {
            expected = timeline[next++].text;
        }
        ASSERT_EQ(std::string(typed().c_str()), expected) << "update " << update;
        // Update 427, the last before the text empties: the first task must still be in place.
        if (update == timeline[timeline.size() - 2].frame - 1) {
            EXPECT_EQ(Battle::instance().task.get(), first);
        }
    }
    EXPECT_NE(Battle::instance().task.get(), first) << "a successor took over";
    // The battle holds its task as a plain Task; the texts are reached through TaskInfo, so the
    // cast is checked before use.
    const auto* task = dynamic_cast<const TaskInfo*>(Battle::instance().task.get());
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(task->playerText, "Player:\nRin「参る」\n\n");
    EXPECT_EQ(task->opponentText, "対戦相手(COM):\n炎の騎士「Go!」");
    EXPECT_EQ(task->totalLength, static_cast<std::int32_t>(task->playerText.length() + task->opponentText.length()));
}

// The press is handled within frame 1, but the scene changes in frame 2. In between, the battle is
// still current with the result pending and no text typed.
TEST(Battle, ReturnInTheFirstFrameShowsTheResultBeforeAnyCharacter) {
    GameSession session(battleDatabase().c_str());
    enterBattle(session, {{"return", 1}});
    EXPECT_TRUE(GameWindow::instance().scenes.pending);
    EXPECT_EQ(GameWindow::instance().scenes.next, &Winner::instance());
    EXPECT_EQ(typed(), "");
    session.runTo(2);
    EXPECT_EQ(GameWindow::instance().scenes.current, &Winner::instance());
    // Once the result is current, none of the battle's pictures may still count a load.
    EXPECT_EQ(Battle::instance().cardFrameImage.loadCount, 0);
    EXPECT_EQ(BattleBoard::instance().plateImage.loadCount, 0);
    EXPECT_EQ(MessageWindow::instance().panelImage.loadCount, 0);
    EXPECT_EQ(Battle::instance().music.handle, -1) << "nothing is ever played";
}

// The icons lie 24 pixels apart in type order: A at 0, B at 24, C at 48.
TEST(Battle, EachSideShowsTheIconOfItsHerosType) {
    GameSession session(battleDatabase().c_str());
    enterBattle(session);
    EXPECT_EQ(BattleBoard::instance().playerIcon.srcX, 0);
    EXPECT_EQ(BattleBoard::instance().opponentIcon.srcX, 48);
    EXPECT_EQ(Battle::instance().music.fileName, "music/battle.mid");
    EXPECT_EQ(Battle::instance().musicPlayer.loader, &Battle::instance().music);

    // Round 2's heroes change nothing here; a type B hero in round 1 does.
    players[1].heroes[0] = &players[1].cards[1];
    // The icons are set on entry, so the changed hero shows after the battle is requested again,
    // even though it is already the current scene.
    GameWindow::instance().scenes.request(&Battle::instance());
    session.frame();
    EXPECT_EQ(BattleBoard::instance().opponentIcon.srcX, 24);
    EXPECT_EQ(BattleBoard::instance().playerIcon.srcX, 0);
}

TEST(Battle, EnteringAgainStartsAnEmptyWindowFromTheBeginning) {
    GameSession session(battleDatabase().c_str());
    enterBattle(session);
    session.runTo(40);
    // Six characters stand by frame 40 (one per 6 updates). Without this check, the empty text
    // after the second entry could pass with nothing ever typed.
    ASSERT_GT(typed().length(), 2u);
    // Through the announcement: leaving the result would empty the hands.
    GameWindow::instance().scenes.request(&Ready::instance());
    session.frame();
    GameWindow::instance().scenes.request(&Battle::instance());
    session.frame();
    EXPECT_EQ(GameWindow::instance().scenes.current, &Battle::instance());
    EXPECT_EQ(typed(), "");
    // The entry frame was update 1, so five more frames reach update 6, where the first character
    // is due.
    session.runTo(session.frameNumber() + 5);
    EXPECT_EQ(typed(), "P");
    // One load, not two: the first visit's load must have been given back before the second entry
    // loads again.
    EXPECT_EQ(Battle::instance().cardFrameImage.loadCount, 1);
    EXPECT_EQ(BattleBoard::instance().attributeImage.loadCount, 1);
    EXPECT_EQ(MessageWindow::instance().panelImage.loadCount, 1);
}

}  // namespace
