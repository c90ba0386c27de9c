#pragma once

#include "engine/core/Component.h"

namespace ProjectGrimhalde {

/// The common base of the game's movers: the player's walk and the ghost's chase.
class MovementBehaviour : public Engine::Component {
    ENGINE_OBJECT(MovementBehaviour, Engine::Component)
public:
    /// One step of movement, with the mover's own notion of the step's time.
    virtual void Move() = 0;
};

}  // namespace ProjectGrimhalde
