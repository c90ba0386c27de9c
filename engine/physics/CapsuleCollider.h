#pragma once

#include "engine/physics/Collider.h"

namespace Engine {

/// A capsule along the object's local Y around Center. Height is end to end, caps included, and
/// is raised to twice the radius when shorter. The radius scales with the larger of the X and Z
/// scale, the height with the Y scale.
class CapsuleCollider final : public Collider {
    ENGINE_OBJECT(CapsuleCollider, Collider)
public:
    static void Reflect(TypeBuilder<CapsuleCollider>& type);

    float Radius() const { return _radius; }
    float Height() const { return _height; }
    /// Each rebuilds the body when it exists.
    void SetRadius(float radius);
    void SetHeight(float height);

protected:
    ColliderShape BuildShape(glm::vec3 scale) const override;

private:
    float _radius = 0.5f;
    float _height = 2.0f;
};

}  // namespace Engine
