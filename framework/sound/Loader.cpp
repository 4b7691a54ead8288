#include "framework/sound/Loader.h"

namespace Tovra::Sound {

// The handle is the owner's to free.
Loader::~Loader() = default;

}  // namespace Tovra::Sound
