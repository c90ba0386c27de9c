#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/physics/BodyDesc.h"

namespace Engine {

class Collider;

/// Makes the collider on its object a dynamic body: gravity, velocity and contacts move it, and
/// the physics system writes its pose to the transform after every step. The order in which the
/// rigidbody and the collider are added does not matter. One collider per rigidbody object; a
/// triangle-mesh collider stays static.
///
/// Every setter works before the body exists (the value is applied when it is created) and
/// while the collider is disabled.
class Rigidbody final : public Component {
    ENGINE_OBJECT(Rigidbody, Component)
public:
    static void Reflect(TypeBuilder<Rigidbody>& type);

    /// World velocity in units per second.
    glm::vec3 Velocity() const;
    void SetVelocity(const glm::vec3& velocity);

    /// The body's world position (the object's position).
    glm::vec3 Position() const;
    /// Places the body (and the transform) at once, without sweeping: the way a mover drives a
    /// body every physics step. Velocity is kept.
    void SetPosition(const glm::vec3& position);

    bool UseGravity() const { return _useGravity; }
    void SetUseGravity(bool useGravity);
    /// A kinematic body is not simulated; it follows its transform like a static collider but
    /// still pushes dynamic bodies.
    bool IsKinematic() const { return _isKinematic; }
    void SetKinematic(bool isKinematic);
    /// Kilograms, above 0.
    float Mass() const { return _mass; }
    void SetMass(float mass);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    friend class Collider;

    /// The collider on this object whose body this rigidbody drives, or nullptr.
    Collider* BodyCollider() const;
    /// Rebuilds the object's colliders whose body is of kind `from`, now that this rigidbody
    /// came or went.
    void RebuildColliders(BodyKind from);

    bool _useGravity = true;
    bool _isKinematic = false;
    float _mass = 1.0f;
    glm::vec3 _velocity{0.0f};  // applied when the body is created
};

}  // namespace Engine
