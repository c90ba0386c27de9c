/*
 * Joins the game's event stream to the ghost, so that whatever reports the light hit needs no
 * reference to her.
 */
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/flow/GameEvent.h"

namespace ProjectGrimhalde {

class Grimhalde;

/// Turns the torch's hit into her scream.
class GrimhaldeScreamingBehaviour final : public Engine::Component {
    ENGINE_OBJECT(GrimhaldeScreamingBehaviour, Engine::Component)
public:
    static void Reflect(Engine::TypeBuilder<GrimhaldeScreamingBehaviour>& type);

    void Setup(Grimhalde* grimhalde);

protected:
    void Start() override;

private:
    void HandleGameEvent(GameEvent gameEvent);

    // Filled from the scene through Reflect, or in code by Setup.
    Engine::Handle<Grimhalde> _grimhalde;
};

}  // namespace ProjectGrimhalde
