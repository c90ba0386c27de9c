/*
 * Keeps a rigidbody's settings and its physics body in step. Setters store the value in the
 * component or transform first, then pass it on if BodyCollider finds a dynamic body, so they also
 * work before one exists. Velocity and Position read the live body and fall back to the stored
 * velocity or the transform. Adding or removing the component makes the object's colliders rebuild
 * their bodies as the other kind.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>

#include "engine/core/FieldCodecs.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsWorld.h"

namespace Engine {

namespace {

constexpr float MinMass = 0.0001f;

}  // namespace

void Rigidbody::Reflect(TypeBuilder<Rigidbody>& type) {
    type.Field("_useGravity", &Rigidbody::_useGravity)
        .Field("_isKinematic", &Rigidbody::_isKinematic)
        .Field("_mass", &Rigidbody::_mass);
}

void Rigidbody::Awake() {
    // A collider enabled before this rigidbody was added holds a static body.
    RebuildColliders(BodyKind::Static);
}

void Rigidbody::OnDestroy() {
    // Colliders outlive this component only when it is removed alone; an object being destroyed
    // needs no new static bodies.
    if (!GetGameObject().IsDestroyPending()) {
        RebuildColliders(BodyKind::Dynamic);
    }
}

void Rigidbody::RebuildColliders(BodyKind from) {
    for (Collider* collider : GetGameObject().GetComponents<Collider>()) {
        // The order of tests matters: the system pointer and id must be valid before GetKind is
        // asked. Character controllers keep their own body, and one already of the other kind is
        // not rebuilt.
        if (dynamic_cast<CharacterController*>(collider) == nullptr &&
            collider->_system != nullptr && collider->_body.IsValid() &&
            collider->_system->GetPhysicsWorld().GetKind(collider->_body) == from) {
            collider->RebuildBody();
        }
    }
}

Collider* Rigidbody::BodyCollider() const {
    for (Collider* collider : GetGameObject().GetComponents<Collider>()) {
        // A body with the kinematic flag still has kind Dynamic, so it is found here and
        // SetKinematic(false) can reach it. A mesh that stayed static is passed over.
        if (collider->_system != nullptr && collider->_body.IsValid() &&
            collider->_system->GetPhysicsWorld().GetKind(collider->_body) == BodyKind::Dynamic) {
            return collider;
        }
    }
    return nullptr;
}

glm::vec3 Rigidbody::Velocity() const {
    if (const Collider* collider = BodyCollider()) {
        return collider->_system->GetPhysicsWorld().GetLinearVelocity(collider->_body);
    }
    return _velocity;
}

void Rigidbody::SetVelocity(const glm::vec3& velocity) {
    _velocity = velocity;
    // A kinematic body is not simulated, so the velocity is only stored.
    if (Collider* collider = BodyCollider(); collider != nullptr && !_isKinematic) {
        collider->_system->GetPhysicsWorld().SetLinearVelocity(collider->_body, velocity);
    }
}

glm::vec3 Rigidbody::Position() const {
    if (const Collider* collider = BodyCollider()) {
        return collider->_system->GetPhysicsWorld().GetPosition(collider->_body);
    }
    return GetTransform().Position();
}

void Rigidbody::SetPosition(const glm::vec3& position) {
    Transform& transform = GetTransform();
    transform.SetPosition(position);
    if (Collider* collider = BodyCollider()) {
        collider->_system->GetPhysicsWorld().SetPose(collider->_body, position,
                                                     transform.Rotation());
        // Comes last, once transform and body hold the same pose.
        collider->MarkSynced();
    }
}

void Rigidbody::SetUseGravity(bool useGravity) {
    _useGravity = useGravity;
    if (const Collider* collider = BodyCollider()) {
        collider->_system->GetPhysicsWorld().SetUseGravity(collider->_body, useGravity);
    }
}

void Rigidbody::SetKinematic(bool isKinematic) {
    if (_isKinematic == isKinematic) {
        return;
    }
    _isKinematic = isKinematic;
    if (Collider* collider = BodyCollider()) {
        collider->_system->GetPhysicsWorld().SetKinematic(collider->_body, isKinematic);
        // Must stay the opposite of the kinematic flag just given to the world.
        collider->_simulated = !isKinematic;
        // A kinematic body follows its transform from where the simulation left it.
        collider->MarkSynced();
    }
}

void Rigidbody::SetMass(float mass) {
    // The world needs a mass above 0, so 0 or -5 becomes 0.0001.
    _mass = std::max(mass, MinMass);
    if (const Collider* collider = BodyCollider()) {
        collider->_system->GetPhysicsWorld().SetMass(collider->_body, _mass);
    }
}

}  // namespace Engine
