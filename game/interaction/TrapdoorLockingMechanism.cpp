/*
 * Makes the lock unpressable for a while after each press by switching its collider off and
 * scheduling it back on, then passes the press on to the callback.
 */
#include "game/interaction/TrapdoorLockingMechanism.h"

#include "engine/core/FieldCodecs.h"
#include "engine/physics/Collider.h"

namespace ProjectGrimhalde {

void TrapdoorLockingMechanism::Reflect(Engine::TypeBuilder<TrapdoorLockingMechanism>& type) {
    type.Field("_collider", &TrapdoorLockingMechanism::_collider)
        .Method("EnableInteractivity", &TrapdoorLockingMechanism::EnableInteractivity)
        .Method("DisableInteractivity", &TrapdoorLockingMechanism::DisableInteractivity);
}

void TrapdoorLockingMechanism::Interact(const InteractionCallback& onInteract) {
    // Done before the callback, which therefore runs with the collider already off.
    DisableInteractivity();
    // Looked up by the name registered in Reflect; without this call the lock would stay
    // unpressable after one press.
    Invoke("EnableInteractivity", 5.0f);
    if (onInteract) {
        onInteract(*this);
    }
}

void TrapdoorLockingMechanism::EnableInteractivity() {
    if (Engine::Collider* collider = _collider.Get()) {
        collider->SetEnabled(true);
    }
}

void TrapdoorLockingMechanism::DisableInteractivity() {
    if (Engine::Collider* collider = _collider.Get()) {
        collider->SetEnabled(false);
    }
}

}  // namespace ProjectGrimhalde
