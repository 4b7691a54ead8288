/*
 * Draws the strips below the two battle cards and one icon for each hero. setUp loads the two
 * pictures and places the sprites, draw reuses the two plate sprites for three layers, and release
 * gives up one use of each picture, so it belongs once after each setUp.
 */
#include "game/BattleBoard.h"

#include "game/SceneResources.h"

namespace {

// The plate picture's strips, 32 pixels each, top to bottom.
constexpr std::int32_t overlayStrip = 0;
constexpr std::int32_t playerStrip = 32;
constexpr std::int32_t opponentStrip = 64;
constexpr std::int32_t lowerStrip = 96;
constexpr std::int32_t lowerTop = 368;

// Icons of types 0, 1 and 2 stand side by side; any other type shows the first.
std::int32_t iconSourceX(std::int32_t type) { return type >= 0 && type <= 2 ? type * 24 : 0; }

void drawPlates(Tovra::Image::Sprite& player, Tovra::Image::Sprite& opponent, std::int32_t y, std::int32_t playerSrcY,
                std::int32_t opponentSrcY) {
    // Both values are set on each call, because the sprites still hold those of the previous
    // layer.
    player.y = y;
    player.srcY = playerSrcY;
    opponent.y = y;
    opponent.srcY = opponentSrcY;
    player.draw();
    opponent.draw();
}

}  // namespace

BattleBoard& BattleBoard::instance() {
    static BattleBoard board;
    return board;
}

BattleBoard::~BattleBoard() = default;

void BattleBoard::setUp(std::int32_t playerType, std::int32_t opponentType) {
    loadImage(plateImage, "image/system_battle.png", {0, 0, 0});
    placeSprite(playerPlate, &plateImage, 48, lowerTop, 320, 32, 0, 0, 320, 32);
    placeSprite(opponentPlate, &plateImage, 432, lowerTop, 320, 32, 0, 0, 320, 32);
    loadImage(attributeImage, "image/attr.png");
    // Each icon starts 56 pixels inside its card's left edge: 48 + 56 = 104 and 432 + 56 = 488.
    // Its top, 4 below lowerTop, centres 24 pixels in the 32 pixel strip.
    placeSprite(playerIcon, &attributeImage, 104, 372, 24, 24, iconSourceX(playerType), 0, 24, 24);
    placeSprite(opponentIcon, &attributeImage, 488, 372, 24, 24, iconSourceX(opponentType), 0, 24, 24);
}

void BattleBoard::draw() {
    // The order is the layering: each side's own strip, the overlay at the same height, then the
    // lower strip at 368, directly beneath when plateTop is 336. The icons lie on the lower strip
    // and so come last.
    drawPlates(playerPlate, opponentPlate, plateTop, playerStrip, opponentStrip);
    drawPlates(playerPlate, opponentPlate, plateTop, overlayStrip, overlayStrip);
    drawPlates(playerPlate, opponentPlate, lowerTop, lowerStrip, lowerStrip);
    playerIcon.draw();
    opponentIcon.draw();
}

void BattleBoard::release() {
    plateImage.release();
    attributeImage.release();
}
