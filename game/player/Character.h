#pragma once

#include "engine/core/Component.h"

namespace ProjectGrimhalde {

/// Marks the living figures of a play scene (the player, the ghost, the toy bear), so that code
/// can tell a character from a prop by its component's base.
class Character : public Engine::Component {
    ENGINE_OBJECT(Character, Engine::Component)
public:
    ~Character() override = 0;
};

}  // namespace ProjectGrimhalde
