/*
 * Prints the chosen heroes of either side and draws the opponent's three, reading and filling the
 * shared players array: index 0 is the player, 1 the opponent.
 */
#include "game/Choices.h"

#include <cstdint>

#include "framework/Array.h"
#include "framework/Console.h"
#include "game/Card.h"
#include "tovra_media.h"

namespace {

// Each slot is dereferenced, so none may be null.
void printHeroes(const char* header, const Player& participant) {
    Tovra::Console::writeLine(header);
    for (const Card* hero : participant.heroes) {
        Tovra::Console::writeLine(hero->name);
    }
}

}  // namespace

void printPlayerChoice() { printHeroes("\n【プレイヤーが選択したカード】", players[0]); }

void pickOpponentCards() {
    Player& opponent = players[1];
    Array<Card*> candidates;
    for (std::size_t i = 0; i < opponent.cards.size(); ++i) {
        candidates.append(&opponent.cards[i]);
    }
    const auto count = static_cast<std::int32_t>(opponent.cards.size());
    for (std::int32_t round = 0; round < 3; ++round) {
        // The bound is the last index left: with four cards it is 3, 2, then 1.
        Card* hero = candidates[static_cast<std::size_t>(dxlib_random_get_value(count - 1 - round))];
        opponent.heroes[round] = hero;
        candidates.removeAll(hero);
    }
    printHeroes("\n【対戦相手が選択したカード】", opponent);
}
