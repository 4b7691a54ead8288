#pragma once

#include <cstdint>

#include "framework/String.h"

namespace Tovra::Sound {

// Names a sound file and holds its platform handle. It carries these only:
// nothing loads or frees here, and the destructor leaves the handle alone.
class Loader {
public:
    std::int32_t handle = -1;  // -1 while no sound is loaded
    String fileName;

    virtual ~Loader();
};

}  // namespace Tovra::Sound
