/*
 * Holds the card data the scenes share and returns a participant to a blank state, with or without
 * its hand.
 */
#include "game/Card.h"

#include "tovra_media.h"

Player players[2];
Array<Card> cardTable;
Array<Tovra::Image::Loader> cardImages;
std::int32_t cardCount = 0;

Card::Card() {
    sprite.width = 320;
    sprite.height = 240;
    sprite.srcWidth = 320;
    sprite.srcHeight = 240;
}

Card::~Card() = default;

Player::Player() { reset(); }

Player::~Player() = default;

void Player::reset() {
    name = "no name";
    cards.clear();
    // The slots point into the hand just cleared, so they must be emptied with it.
    resetChoice();
}

void Player::resetChoice() {
    for (Card*& slot : heroes) {
        slot = nullptr;
    }
    for (Card*& slot : extras) {
        slot = nullptr;
    }
    for (std::size_t i = 0; i < cards.size(); ++i) {
        cards[i].selected = false;
    }
}

Card* randomCard() {
    if (cardCount < 1) {
        return nullptr;
    }
    // The bound is inclusive: five cards ask for 0 to 4. The result points into the table itself.
    return &cardTable[static_cast<std::size_t>(dxlib_random_get_value(cardCount - 1))];
}
