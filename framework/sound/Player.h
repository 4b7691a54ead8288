#pragma once

#include "framework/sound/Loader.h"

namespace Tovra::Sound {

// Refers to the loader whose sound it is to play.
class Player {
public:
    Loader* loader = nullptr;  // not owned

    virtual ~Player();
};

}  // namespace Tovra::Sound
