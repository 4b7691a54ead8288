#pragma once

#include <cstdint>

#include "framework/image/Loader.h"
#include "framework/image/Sprite.h"

// The strips under the two battle cards and the heroes' attribute icons.
class BattleBoard {
public:
    Tovra::Image::Loader plateImage;
    Tovra::Image::Sprite playerPlate;
    Tovra::Image::Sprite opponentPlate;
    Tovra::Image::Loader attributeImage;
    Tovra::Image::Sprite playerIcon;
    Tovra::Image::Sprite opponentIcon;
    std::int32_t plateTop = 336;

    // The battle's companion, a singleton like the scenes: the battle takes
    // it on entering.
    static BattleBoard& instance();

    virtual ~BattleBoard();
    // Loads the pictures and picks each side's icon from its hero's type.
    void setUp(std::int32_t playerType, std::int32_t opponentType);
    void draw();
    void release();
};
