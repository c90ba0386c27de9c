#include "game/player/Character.h"

namespace ProjectGrimhalde {

// Abstract only through its destructor: the base has nothing of its own to declare.
Character::~Character() = default;

}  // namespace ProjectGrimhalde
