// The game's card model and the data every scene shares: the card table read
// from the card database, its pictures, and the two participants of a game.
#pragma once

#include <cstdint>

#include "framework/Array.h"
#include "framework/String.h"
#include "framework/image/Loader.h"
#include "framework/image/Sprite.h"

// One card, copied by value: every dealt card is a separate copy of a table
// card, and all copies share the table card's picture.
class Card {
public:
    String name;
    String salute;
    String attack;
    String defense;
    String shield;
    String win;
    String lose;
    std::int32_t type = 0;  // attribute: 0, 1 or 2 (database letters A, B, C)
    std::int32_t hp = 100;
    std::int32_t ap = 5;
    std::int32_t dp = 5;
    std::int32_t agl = 100;
    std::int32_t baseHp = 100;
    std::int32_t baseAp = 5;
    std::int32_t baseDp = 5;
    std::int32_t baseAgl = 100;
    Tovra::Image::Sprite sprite;  // the 320 by 240 card picture; its image is not owned
    bool selected = false;        // placed in a hero slot

    Card();
    Card(const Card& other) = default;
    Card& operator=(const Card& other) = default;
    Card(Card&& other) noexcept = default;
    Card& operator=(Card&& other) noexcept = default;
    virtual ~Card();
};

// A participant: its own copies of the dealt cards and the slots that point
// into them. A slot is valid only until the next append to the hand, so slots
// are filled only after the deal is over.
class Player {
public:
    String name;
    Array<Card> cards;
    Card* heroes[3] = {};  // rounds 1, 2 and 3
    Card* extras[6] = {};  // emptied with the heroes; nothing fills them

    Player();
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;
    virtual ~Player();

    // Back to a participant without cards: name "no name", slots and hand empty.
    void reset();
    // Empties the slots and clears every card's selected mark; keeps the hand.
    void resetChoice();
};

// players[0] is the human player, players[1] the computer opponent.
extern Player players[2];
// One card per hero of the card database, in file order; cardImages holds
// their pictures index for index. Written only by loadCardDatabase.
extern Array<Card> cardTable;
extern Array<Tovra::Image::Loader> cardImages;
extern std::int32_t cardCount;

// A table card, every one equally likely, each call independent; null while
// the table is empty (the game does not start without cards).
Card* randomCard();
