/*
 * Lets the player assign hand cards to the hero rows of three rounds, then picks the opponent's
 * heroes and moves on to the announcement. One of three lists has the keys at a time: the line-up
 * rows, the hand or the buttons. The cursor is an index into that list, while row remembers the
 * line-up row being filled as the cursor moves elsewhere. The choices themselves live in the
 * shared player, as pointers to its cards and their selected flags, and draw reads them afresh
 * each frame.
 */
#include "game/Strategy.h"

#include "framework/Input.h"
#include "framework/image/Sprite.h"
#include "game/Card.h"
#include "game/Choices.h"
#include "game/GameWindow.h"
#include "game/Ready.h"
#include "game/SceneResources.h"

namespace {

constexpr std::int32_t rowList = 0;
constexpr std::int32_t cardList = 1;
constexpr std::int32_t buttons = 2;
constexpr std::int32_t confirmButton = 0;
constexpr std::int32_t cancelButton = 1;

// Every round has a hero row, then two item rows.
constexpr std::int32_t roundCount = 3;
constexpr std::int32_t rowsPerRound = 3;
constexpr std::int32_t lastRow = roundCount * rowsPerRound - 1;
constexpr std::int32_t heroRow = 0;  // of a round's rows
constexpr const char* rowLabels[rowsPerRound] = {"ヒーロー", "アイテム", "アイテム"};

// Rows are numbered through all rounds, 0 to 8: row 7, for example, is round 2, row 1 of that
// round.
std::int32_t roundOf(std::int32_t row) { return row / rowsPerRound; }
std::int32_t rowInRound(std::int32_t row) { return row % rowsPerRound; }

// The label font: 16 pixels, default thickness, antialiased with an edge
// (indexes into the framework's font tables).
constexpr std::int32_t labelSize = 16;
constexpr std::int32_t defaultThickness = 0;
constexpr std::int32_t antialias4EdgeType = 3;

// Source x in the frame picture: the panel styles and the 32 by 32 bars.
constexpr std::int32_t normalStyle = 0;
constexpr std::int32_t highlightedStyle = 48;
constexpr std::int32_t editBar = 96;
constexpr std::int32_t cursorBar = 128;
constexpr std::int32_t barSourceSize = 32;
constexpr std::uint8_t barAlpha = 128;  // the panel under a bar shows through

constexpr Tovra::Color grey{160, 160, 160};

// A panel of rows 32 pixels high. A row's bar covers the panel's inner cells
// across; its text starts a cell further right, 8 pixels below its top.
constexpr std::int32_t rowHeight = 32;
constexpr std::int32_t textInset = 8;

// Columns and rows count the 16-pixel cells inside the border, so a list row takes two of them.
// For round 1's panel at y 176, row 2 has its bar at 176 + 16 + 64 = 256 and its text at 264.
struct ListPanel {
    std::int32_t x;
    std::int32_t y;
    std::int32_t columns;
    std::int32_t rows;

    constexpr std::int32_t barX() const { return x + panelCellSize; }
    constexpr std::int32_t barY(std::int32_t row) const { return y + panelCellSize + rowHeight * row; }
    constexpr std::int32_t barWidth() const { return columns * panelCellSize; }
    constexpr std::int32_t textX() const { return barX() + panelCellSize; }
    constexpr std::int32_t textY(std::int32_t row) const { return barY(row) + textInset; }
};

// The rounds' line-up panels stand one below the other on the left, a cell
// apart; the hand and the buttons are on the right.
constexpr std::int32_t lineUpTop = 32;
// Three 32-pixel rows, a border cell above and below, and a gap of one cell: 96 + 32 + 16.
constexpr std::int32_t lineUpPitch = 144;
constexpr ListPanel lineUpPanel(std::int32_t round) {
    return {.x = 32, .y = lineUpTop + lineUpPitch * round, .columns = 18, .rows = 6};
}
constexpr std::int32_t heroNameX = 160;  // the chosen hero's name, right of its row's label
constexpr ListPanel handPanel{.x = 384, .y = 32, .columns = 12, .rows = 16};
constexpr ListPanel buttonPanel{.x = 400, .y = 336, .columns = 10, .rows = 4};

void drawList(Tovra::Image::Frame& frame, const ListPanel& list, bool highlighted) {
    drawPanel(frame, highlighted ? highlightedStyle : normalStyle, list.x, list.y, list.columns, list.rows);
}

// Guards the confirm button, because printing the heroes dereferences every slot.
bool allHeroesChosen() {
    for (const Card* hero : players[0].heroes) {
        if (hero == nullptr) {
            return false;
        }
    }
    return true;
}

std::int32_t handSize() { return static_cast<std::int32_t>(players[0].cards.size()); }

}  // namespace

Strategy& Strategy::instance() {
    static Strategy scene;
    return scene;
}

Strategy::~Strategy() = default;

void Strategy::enter() {
    loadImage(panelImage, "image/system_frame.png");
    bindPanel(panel, panelImage);
    loadFont(font, "MS Pゴシック", labelSize, defaultThickness, antialias4EdgeType);
    label.font = &font;
    label.edge = true;
    mode = rowList;
    row = 0;
    cursor = 0;
}

void Strategy::leave() {
    panelImage.release();
    freeFont(font);
}

// Puts the cursor back on the row that was being filled, say 4, whatever index it had in the other
// list.
void Strategy::backToRows() {
    cursor = row;
    mode = rowList;
}

void Strategy::pressReturn() {
    if (mode == rowList) {
        // Only the cursor is reset: row still names the slot the picked card will go to.
        mode = cardList;
        cursor = 0;
    } else if (mode == cardList) {
        // Nothing to pick from an empty hand.
        if (handSize() == 0) {
            return;
        }
        Card& card = players[0].cards[static_cast<std::size_t>(cursor)];
        // With an item row or an already selected card nothing is assigned, yet the press still
        // returns to the rows.
        if (!card.selected && rowInRound(row) == heroRow) {
            // The pointer goes into the hand's own storage, so the hand must not grow while a
            // choice stands.
            players[0].heroes[roundOf(row)] = &card;
            card.selected = true;
        }
        backToRows();
    } else if (cursor == confirmButton) {
        if (allHeroesChosen()) {
            printPlayerChoice();
            pickOpponentCards();
            // The switch happens at the window's next update, before this scene could run again,
            // so one press confirms once.
            Ready& ready = Ready::instance();
            GameWindow::instance().scenes.request(&ready);
        }
    } else {
        backToRows();
        players[0].resetChoice();
    }
}

void Strategy::update(Tovra::UpdateContext&) {
    if (Tovra::Input::pressed(Tovra::Key::Return)) {
        pressReturn();
    }
    if (Tovra::Input::pressed(Tovra::Key::Left) && mode == buttons) {
        backToRows();
    }
    if (Tovra::Input::pressed(Tovra::Key::Right) && mode == rowList) {
        cursor = confirmButton;
        mode = buttons;
    }
    // Taken after the mode changes above, so that a move in the same update uses the new list's
    // end. An empty hand gives -1: Up then leaves the cursor alone and Down sets it to 0.
    const std::int32_t last = mode == rowList ? lastRow : mode == cardList ? handSize() - 1 : cancelButton;
    if (Tovra::Input::pressed(Tovra::Key::Up)) {
        // Both ends wrap: on the rows, Up from 0 goes to 8 and Down from 8 to 0.
        if (cursor > 0) {
            --cursor;
        } else if (last >= 0) {
            cursor = last;
        }
        if (mode == rowList) {
            row = cursor;
        }
    }
    if (Tovra::Input::pressed(Tovra::Key::Down)) {
        cursor = cursor < last ? cursor + 1 : 0;
        if (mode == rowList) {
            row = cursor;
        }
    }
}

// A translucent bar over a row, stretched from its square source.
void Strategy::drawBar(std::int32_t srcX, std::int32_t x, std::int32_t y, std::int32_t width) {
    Tovra::Image::Sprite bar;
    placeSprite(bar, &panelImage, x, y, width, rowHeight, srcX, 0, barSourceSize, barSourceSize);
    bar.alpha = barAlpha;
    bar.draw();
}

void Strategy::draw(Tovra::DrawContext&) {
    for (std::int32_t round = 0; round < roundCount; ++round) {
        drawList(panel, lineUpPanel(round), mode == rowList && roundOf(cursor) == round);
    }
    // While a card is being picked, the edit bar marks the row it is for; with the buttons active
    // no row is marked. Bars come after their panel and before the text, so the text stays on top.
    if (mode != buttons) {
        const ListPanel lineUp = lineUpPanel(roundOf(row));
        drawBar(mode == rowList ? cursorBar : editBar, lineUp.barX(), lineUp.barY(rowInRound(row)), lineUp.barWidth());
    }
    for (std::int32_t round = 0; round < roundCount; ++round) {
        const ListPanel lineUp = lineUpPanel(round);
        for (std::int32_t rowOfRound = 0; rowOfRound < rowsPerRound; ++rowOfRound) {
            drawText(label, rowLabels[rowOfRound], lineUp.textX(), lineUp.textY(rowOfRound));
        }
        if (const Card* hero = players[0].heroes[round]) {
            drawText(label, hero->name, heroNameX, lineUp.textY(heroRow));
        }
    }
    drawList(panel, handPanel, mode == cardList);
    if (mode == cardList) {
        drawBar(cursorBar, handPanel.barX(), handPanel.barY(cursor), handPanel.barWidth());
    }
    for (std::int32_t i = 0; i < handSize(); ++i) {
        const Card& card = players[0].cards[static_cast<std::size_t>(i)];
        // Cards already taken stay listed in grey, so that list positions match hand indexes.
        drawText(label, card.name, handPanel.textX(), handPanel.textY(i), card.selected ? grey : white);
    }
    drawList(panel, buttonPanel, mode == buttons);
    if (mode == buttons) {
        drawBar(cursorBar, buttonPanel.barX(), buttonPanel.barY(cursor), buttonPanel.barWidth());
    }
    drawText(label, "決定", buttonPanel.textX(), buttonPanel.textY(confirmButton));
    drawText(label, "キャンセル", buttonPanel.textX(), buttonPanel.textY(cancelButton));
}
