/*
 * Types the two heroes' greetings into the message window, then starts over. The constructor
 * builds both texts and clears the window; each call of run advances a tick and, when one is due,
 * appends the next character. Progress is kept only as the length of the window's text, so writing
 * anything else to that text area would shift the typing.
 */
#include "game/Task.h"

#include <memory>

#include "game/Battle.h"
#include "game/Card.h"
#include "game/MessageWindow.h"
#include "game/Text.h"

namespace {

// A tick this low makes the next character wait 100 frames longer.
constexpr std::int32_t pauseTick = -100;

}  // namespace

Task::~Task() = default;

TaskInfo::TaskInfo() {
    const Card& player = *players[0].heroes[0];
    const Card& opponent = *players[1].heroes[0];
    playerText = joined("Player:\n", player.name, "「", player.salute, "」\n\n");
    opponentText = joined("対戦相手(COM):\n", opponent.name, "「", opponent.salute, "」");
    totalLength = static_cast<std::int32_t>(playerText.length() + opponentText.length());
    MessageWindow::instance().textArea.setText("");
}

TaskInfo::~TaskInfo() = default;

bool TaskInfo::run() {
    if (++tick <= interval) {
        return false;
    }
    Tovra::Font::TextArea& textArea = MessageWindow::instance().textArea;
    const std::size_t typed = textArea.text().length();
    const bool typingPlayer = typed < playerText.length();
    if (typingPlayer || typed < static_cast<std::size_t>(totalLength)) {
        const String& text = typingPlayer ? playerText : opponentText;
        // With a 20-byte player text, 23 bytes typed means byte 3 of the opponent text comes next.
        const std::size_t at = typingPlayer ? typed : typed - playerText.length();
        textArea.appendText(text.data() + at, characterLength(text, at));
        const std::size_t end = typingPlayer ? playerText.length() : static_cast<std::size_t>(totalLength);
        // After a pause the next step comes on the 106th call, as tick climbs from -100 to 6.
        tick = textArea.text().length() == end ? pauseTick : 0;
        return false;
    }
    // Replaces this task, which is destroyed here: nothing of it is used after.
    Battle::instance().task = std::make_unique<TaskInfo>();
    return true;
}
