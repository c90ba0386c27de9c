/*
 * Ties a component's enabled state to its object's collider and gravity, so that one SetEnabled
 * call switches both. Awake finds the two parts, the enable and disable hooks act on them, and
 * beginning collisions are passed on to the subscribers of OnCollision.
 */
#include "game/ghost/PhysicsInteraction.h"

#include <spdlog/spdlog.h>

#include "engine/core/FieldCodecs.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace ProjectGrimhalde {

void PhysicsInteraction::Reflect(Engine::TypeBuilder<PhysicsInteraction>& type) {
    type.Field("collider", &PhysicsInteraction::collider)
        .Field("rigidbody", &PhysicsInteraction::rigidbody);
}

// The lookup replaces whatever the reflected fields held. A missing part is logged here, and the
// methods below then skip it while still switching the other.
void PhysicsInteraction::Awake() {
    collider = GetGameObject().GetComponent<Engine::Collider>();
    rigidbody = GetGameObject().GetComponent<Engine::Rigidbody>();
    if (collider == nullptr || rigidbody == nullptr) {
        spdlog::error("PhysicsInteraction on '{}' needs a collider and a rigidbody on its object",
                      Name());
    }
}

void PhysicsInteraction::OnEnable() {
    EnableColliding();
    EnableGravity();
}

void PhysicsInteraction::OnDisable() {
    DisableColliding();
    DisableGravity();
}

void PhysicsInteraction::EnableColliding() {
    if (Engine::Collider* own = collider.Get()) {
        own->SetEnabled(true);
    }
}

void PhysicsInteraction::DisableColliding() {
    if (Engine::Collider* own = collider.Get()) {
        own->SetEnabled(false);
    }
}

void PhysicsInteraction::EnableGravity() {
    if (Engine::Rigidbody* body = rigidbody.Get()) {
        body->SetUseGravity(true);
    }
}

void PhysicsInteraction::DisableGravity() {
    if (Engine::Rigidbody* body = rigidbody.Get()) {
        body->SetUseGravity(false);
        body->SetVelocity(glm::vec3(0.0f));
    }
}

// Contacts are forwarded unfiltered, so a subscriber must check for itself what was touched.
void PhysicsInteraction::OnCollisionEnter(const Engine::Collision& collision) {
    OnCollision.Publish(collision);
}

}  // namespace ProjectGrimhalde
