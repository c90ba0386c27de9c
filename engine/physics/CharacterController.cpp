/*
 * Keeps a character's tuning values on the component and drives the matching capsule in the
 * physics world. A move runs in a fixed order: the transform's pose goes to the body, the world
 * sweeps the body, and the resulting position comes back to the transform. Setters store their
 * value and send the whole settings block when a body exists; otherwise the value waits until
 * CreateBody reads it.
 */
#include "engine/physics/CharacterController.h"

#include <spdlog/spdlog.h>

#include "engine/core/FieldCodecs.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"

namespace Engine {

void CharacterController::Reflect(TypeBuilder<CharacterController>& type) {
    type.Field("_radius", &CharacterController::_radius)
        .Field("_height", &CharacterController::_height)
        .Field("_stepOffset", &CharacterController::_stepOffset)
        .Field("_slopeLimit", &CharacterController::_slopeLimit)
        .Field("_skinWidth", &CharacterController::_skinWidth);
}

// Values are passed on unclamped and the world limits its own copy, so a getter can differ from
// what collides: radius 0.5 with height 0.5 gives a capsule 1.0 high.
CharacterSettings CharacterController::Settings() const {
    CharacterSettings settings;
    settings.Radius = _radius;
    settings.Height = _height;
    settings.StepOffset = _stepOffset;
    settings.SlopeLimitDegrees = _slopeLimit;
    settings.SkinWidth = _skinWidth;
    settings.CenterOffset = Center();
    return settings;
}

ColliderShape CharacterController::BuildShape(glm::vec3 /*scale*/) const {
    return ColliderShape::MakeCapsule(_radius, _height);
}

// Rotation, scale and any Rigidbody are left out, unlike in the base version. _simulated stays
// false, so a rebuild takes the pose from the transform, not from the old body.
BodyId CharacterController::CreateBody(PhysicsWorld& world, uint64_t userData) {
    CharacterDesc desc;
    desc.Settings = Settings();
    desc.Position = GetTransform().Position();
    desc.Layer = GetGameObject().Layer();
    desc.UserData = userData;
    return world.CreateCharacter(desc);
}

CollisionFlags CharacterController::Move(const glm::vec3& worldDisplacement) {
    if (!IsActiveAndEnabled()) {
        if (!_warnedInactive) {
            _warnedInactive = true;
            spdlog::warn("physics: Move called on the disabled character controller of '{}'",
                         Name());
        }
        // _flags is left alone, so Flags() still describes the last move carried out.
        return CollisionFlags::None;
    }
    Transform& transform = GetTransform();
    PhysicsWorld* world = BodyWorld();
    if (world == nullptr) {
        // No physics in this world: move without collision.
        transform.SetPosition(transform.Position() + worldDisplacement);
        _flags = CollisionFlags::None;
        return _flags;
    }
    // Code may have placed the object since the last move.
    SyncFromTransform();
    const CharacterMoveResult result = world->MoveCharacter(Body(), worldDisplacement);
    transform.SetPosition(world->GetPosition(Body()));
    // Otherwise the next sync would take this position for an outside change and send it back to
    // the body.
    MarkSynced();
    _grounded = result.IsGrounded;
    _flags = result.Flags;
    return _flags;
}

bool CharacterController::IsGrounded() const {
    if (const PhysicsWorld* world = BodyWorld()) {
        return world->IsGrounded(Body());
    }
    return _grounded;
}

void CharacterController::ApplySettings() {
    if (PhysicsWorld* world = BodyWorld()) {
        world->SetCharacterSettings(Body(), Settings());
    }
}

void CharacterController::SetRadius(float radius) {
    _radius = radius;
    ApplySettings();
}

void CharacterController::SetHeight(float height) {
    _height = height;
    ApplySettings();
}

void CharacterController::SetStepOffset(float stepOffset) {
    _stepOffset = stepOffset;
    ApplySettings();
}

void CharacterController::SetSlopeLimit(float degrees) {
    _slopeLimit = degrees;
    ApplySettings();
}

void CharacterController::SetSkinWidth(float skinWidth) {
    _skinWidth = skinWidth;
    ApplySettings();
}

}  // namespace Engine
