#pragma once

#include <cstdint>

// Where a card's name, HP and AP are printed over the card frame picture, so
// that the card draw and the battle put them on the frame's fields alike.
struct CardLayout {
    struct Place {
        std::int32_t x;
        std::int32_t y;
    };

    // Text line alignments: the name starts at its place, the two numbers end
    // at theirs, so that they stay inside their fields however many digits.
    static constexpr std::int32_t nameAlign = 0;
    static constexpr std::int32_t numberAlign = 2;

    Place name;
    Place hp;
    Place ap;

    // The places on a frame whose top left corner is at (x, y).
    static constexpr CardLayout at(std::int32_t x, std::int32_t y) {
        return {{x + 32, y + 7}, {x + 244, y + 215}, {x + 140, y + 215}};
    }
};
