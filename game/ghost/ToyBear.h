#pragma once

#include "game/player/Character.h"

namespace ProjectGrimhalde {

/// Marks the toy bear's root: the object its scares move about.
class ToyBear final : public Character {
    ENGINE_OBJECT(ToyBear, Character)
};

}  // namespace ProjectGrimhalde
