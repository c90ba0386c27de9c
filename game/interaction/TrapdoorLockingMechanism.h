#pragma once

#include "engine/core/Handle.h"
#include "game/interaction/LockingMechanism.h"

namespace Engine {
class Collider;
}

namespace ProjectGrimhalde {

/// The trapdoor's lock, which the player presses with the trapdoor key. Every press takes its
/// collider away for 5 s (scaled game time), so the interaction button does not come back for it
/// at once.
class TrapdoorLockingMechanism final : public LockingMechanism {
    ENGINE_OBJECT(TrapdoorLockingMechanism, LockingMechanism)
public:
    static void Reflect(Engine::TypeBuilder<TrapdoorLockingMechanism>& type);

    /// Collider off, back on in 5 s; then `onInteract` with the mechanism.
    void Interact(const InteractionCallback& onInteract) override;
    void EnableInteractivity();
    void DisableInteractivity();

private:
    Engine::Handle<Engine::Collider> _collider;
};

}  // namespace ProjectGrimhalde
