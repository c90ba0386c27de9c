#pragma once

#include <glm/vec3.hpp>

#include "engine/physics/CharacterDesc.h"
#include "engine/physics/CharacterMoveResult.h"
#include "engine/physics/Collider.h"

namespace Engine {

/// An upright capsule moved by displacements with collision: it slides along walls and floors,
/// climbs ledges up to the step offset, treats ground steeper than the slope limit as wall and
/// sweeps every move, so a long move (a slow frame) does not pass through thin floors.
///
/// It is a collider too: rays and overlaps find it, a rigidbody touching it reports a collision
/// begin to both objects, and walking into a trigger reports an entry. It is never a trigger and
/// ignores the object's rotation and scale. Between moves it follows its transform, so code may
/// place the object directly.
class CharacterController final : public Collider {
    ENGINE_OBJECT(CharacterController, Collider)
public:
    static void Reflect(TypeBuilder<CharacterController>& type);

    /// Moves by a world displacement (units) this call and moves the transform with it; returns
    /// where the capsule touched something. A disabled controller (or one on an inactive object)
    /// does not move and logs a warning.
    CollisionFlags Move(const glm::vec3& worldDisplacement);
    /// Whether the last Move ended on walkable ground.
    bool IsGrounded() const;
    /// Where the last Move touched something.
    CollisionFlags Flags() const { return _flags; }

    float Radius() const { return _radius; }
    float Height() const { return _height; }
    float StepOffset() const { return _stepOffset; }
    /// Degrees.
    float SlopeLimit() const { return _slopeLimit; }
    float SkinWidth() const { return _skinWidth; }
    void SetRadius(float radius);
    void SetHeight(float height);
    void SetStepOffset(float stepOffset);
    void SetSlopeLimit(float degrees);
    void SetSkinWidth(float skinWidth);

protected:
    ColliderShape BuildShape(glm::vec3 scale) const override;
    BodyId CreateBody(PhysicsWorld& world, uint64_t userData) override;

private:
    CharacterSettings Settings() const;
    void ApplySettings();

    float _radius = 0.5f;
    float _height = 2.0f;
    float _stepOffset = 0.3f;
    float _slopeLimit = 45.0f;
    float _skinWidth = 0.08f;
    bool _grounded = false;
    bool _warnedInactive = false;
    CollisionFlags _flags = CollisionFlags::None;
};

}  // namespace Engine
