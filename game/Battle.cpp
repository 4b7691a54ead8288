#include "game/Battle.h"

#include "framework/Input.h"
#include "game/BattleBoard.h"
#include "game/Card.h"
#include "game/GameWindow.h"
#include "game/MessageWindow.h"
#include "game/SceneResources.h"
#include "game/Text.h"
#include "game/Winner.h"
#include "tovra_media.h"

namespace {

// Both sides are laid out alike, from the left edge of their card.
struct Side {
    const char* label;
    std::int32_t x;
};

constexpr Side playerSide{"プレイヤー", 48};
constexpr Side opponentSide{"対戦相手(COM)", 432};

}  // namespace

Battle& Battle::instance() {
    static Battle scene;
    return scene;
}

Battle::~Battle() = default;

void Battle::enter() {
    board = &BattleBoard::instance();
    messageWindow = &MessageWindow::instance();
    task = std::make_unique<TaskInfo>();
    loadImage(cardFrameImage, "image/card_frame.png");
    placeSprite(cardFrame, &cardFrameImage, 0, 80, 320, 240, 0, 0, 320, 240);
    music.fileName = "music/battle.mid";
    musicPlayer.loader = &music;
    label.color = white;
    label.font = &font;
    loadFont(font, "MS Pゴシック", 16, 0, 3);
    board->setUp(players[0].heroes[0]->type, players[1].heroes[0]->type);
    messageWindow->setUp();
}

void Battle::update(Tovra::UpdateContext&) {
    task->run();
    if (Tovra::Input::pressed(Tovra::Key::Return)) {
        Winner& winner = Winner::instance();
        GameWindow::instance().scenes.request(&winner);
    }
}

void Battle::draw(Tovra::DrawContext&) {
    board->draw();
    messageWindow->draw();
    const Side sides[] = {playerSide, opponentSide};
    Card* heroes[] = {players[0].heroes[0], players[1].heroes[0]};
    for (int i = 0; i < 2; ++i) {
        Tovra::Image::Sprite& picture = heroes[i]->sprite;
        picture.x = sides[i].x;
        picture.y = 80;
        picture.width = 320;
        picture.height = 240;
        picture.draw();
    }
    for (const Side& side : sides) {
        cardFrame.x = side.x;
        cardFrame.draw();
    }
    for (const Side& side : sides) {
        drawText(label, side.label, side.x + 16, 32);
    }
    for (int i = 0; i < 2; ++i) {
        const std::int32_t x = sides[i].x;
        drawText(label, heroes[i]->name, x + 32, 87);
        drawText(label, joined(heroes[i]->hp), x + 244, 295, white, 2);
        drawText(label, joined(heroes[i]->ap), x + 140, 295, white, 2);
    }
}

void Battle::leave() {
    cardFrameImage.release();
    freeFont(font);
    dxlib_sound_free(music.handle);
    board->release();
    messageWindow->release();
}
