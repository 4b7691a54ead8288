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
constexpr std::int32_t lastRow = 8;
constexpr std::int32_t confirmButton = 0;
constexpr std::int32_t cancelButton = 1;

constexpr std::int32_t normalStyle = 0;
constexpr std::int32_t highlightedStyle = 48;
constexpr std::int32_t editBar = 96;
constexpr std::int32_t cursorBar = 128;

constexpr Tovra::Color grey{160, 160, 160};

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
    loadFont(font, "MS Pゴシック", 16, 0, 3);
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

void Strategy::backToRows() {
    cursor = row;
    mode = rowList;
}

void Strategy::pressReturn() {
    if (mode == rowList) {
        mode = cardList;
        cursor = 0;
    } else if (mode == cardList) {
        // Nothing to pick from an empty hand.
        if (handSize() == 0) {
            return;
        }
        Card& card = players[0].cards[static_cast<std::size_t>(cursor)];
        if (!card.selected && row % 3 == 0) {
            players[0].heroes[row / 3] = &card;
            card.selected = true;
        }
        backToRows();
    } else if (cursor == confirmButton) {
        if (allHeroesChosen()) {
            printPlayerChoice();
            pickOpponentCards();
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
    const std::int32_t last = mode == rowList ? lastRow : mode == cardList ? handSize() - 1 : cancelButton;
    if (Tovra::Input::pressed(Tovra::Key::Up)) {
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

// A translucent bar over a row, stretched from its 32 by 32 source.
void Strategy::drawBar(std::int32_t srcX, std::int32_t x, std::int32_t y, std::int32_t width) {
    Tovra::Image::Sprite bar;
    placeSprite(bar, &panelImage, x, y, width, 32, srcX, 0, 32, 32);
    bar.alpha = 128;
    bar.draw();
}

void Strategy::draw(Tovra::DrawContext&) {
    for (std::int32_t k = 0; k < 3; ++k) {
        const bool highlighted = mode == rowList && cursor / 3 == k;
        drawPanel(panel, highlighted ? highlightedStyle : normalStyle, 32, 32 + 144 * k, 18, 6);
    }
    if (mode != buttons) {
        drawBar(mode == rowList ? cursorBar : editBar, 48, 48 + 32 * row + 48 * (row / 3), 288);
    }
    for (std::int32_t k = 0; k < 3; ++k) {
        const std::int32_t base = 56 + 144 * k;
        drawText(label, "ヒーロー", 64, base);
        drawText(label, "アイテム", 64, base + 32);
        drawText(label, "アイテム", 64, base + 64);
        if (const Card* hero = players[0].heroes[k]) {
            drawText(label, hero->name, 160, base);
        }
    }
    drawPanel(panel, mode == cardList ? highlightedStyle : normalStyle, 384, 32, 12, 16);
    if (mode == cardList) {
        drawBar(cursorBar, 400, 48 + 32 * cursor, 192);
    }
    for (std::int32_t i = 0; i < handSize(); ++i) {
        const Card& card = players[0].cards[static_cast<std::size_t>(i)];
        drawText(label, card.name, 416, 56 + 32 * i, card.selected ? grey : white);
    }
    drawPanel(panel, mode == buttons ? highlightedStyle : normalStyle, 400, 336, 10, 4);
    if (mode == buttons) {
        drawBar(cursorBar, 416, 352 + 32 * cursor, 160);
    }
    drawText(label, "決定", 432, 360);
    drawText(label, "キャンセル", 432, 392);
}
