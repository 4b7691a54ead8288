/*
 * Runs the scene that sets the two first-round heroes face to face. enter prepares the pictures,
 * the font, the board and the message window; update runs the current task and requests the winner
 * scene on Return; draw paints both sides from the same Side values; leave gives the resources
 * back. Slot 0 of both players must be filled before enter, because enter and draw read the heroes
 * through it.
 */
#include "game/Battle.h"

#include "framework/Input.h"
#include "game/BattleBoard.h"
#include "game/Card.h"
#include "game/CardLayout.h"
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

// The cards are 320 pixels wide, so this one spans 48 to 368 and the opponent's 432 to 752, with
// 64 pixels between them.
constexpr Side playerSide{"プレイヤー", 48};
constexpr Side opponentSide{"対戦相手(COM)", 432};
// The top edge of both cards and of their frames.
constexpr std::int32_t cardTop = 80;

}  // namespace

Battle& Battle::instance() {
    static Battle scene;
    return scene;
}

Battle::~Battle() = default;

void Battle::enter() {
    board = &BattleBoard::instance();
    messageWindow = &MessageWindow::instance();
    // The scene object outlives a visit, so each entry replaces the task left from the last one.
    task = std::make_unique<TaskInfo>();
    loadImage(cardFrameImage, "image/card_frame.png");
    placeSprite(cardFrame, &cardFrameImage, 0, cardTop, 320, 240, 0, 0, 320, 240);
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
        // This sprite belongs to the card, which other scenes share, so its whole destination
        // rectangle is set before each draw.
        picture.x = sides[i].x;
        picture.y = cardTop;
        picture.width = 320;
        picture.height = 240;
        picture.draw();
    }
    // Frames follow both pictures so that they lie on top. One sprite serves both sides, moved to
    // x 48 and then 432.
    for (const Side& side : sides) {
        cardFrame.x = side.x;
        cardFrame.draw();
    }
    for (const Side& side : sides) {
        drawText(label, side.label, side.x + 16, 32);
    }
    for (int i = 0; i < 2; ++i) {
        const CardLayout layout = CardLayout::at(sides[i].x, cardTop);
        drawText(label, heroes[i]->name, layout.name.x, layout.name.y, white, CardLayout::nameAlign);
        drawText(label, joined(heroes[i]->hp), layout.hp.x, layout.hp.y, white, CardLayout::numberAlign);
        drawText(label, joined(heroes[i]->ap), layout.ap.x, layout.ap.y, white, CardLayout::numberAlign);
    }
}

void Battle::leave() {
    cardFrameImage.release();
    freeFont(font);
    dxlib_sound_free(music.handle);
    // The board is a singleton and lives on after the scene, so its pictures are released here and
    // not by a destructor.
    board->release();
    messageWindow->release();
}
