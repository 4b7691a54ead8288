/*
 * Supplies the player's destructor, which leaves the loader it points to untouched.
 */
#include "framework/sound/Player.h"

namespace Tovra::Sound {

Player::~Player() = default;

}  // namespace Tovra::Sound
