#pragma once

#include "engine/physics/Collider.h"

namespace Engine {

/// A sphere around Center. Scaled by the largest axis of the object's scale.
class SphereCollider final : public Collider {
    ENGINE_OBJECT(SphereCollider, Collider)
public:
    static void Reflect(TypeBuilder<SphereCollider>& type);

    float Radius() const { return _radius; }
    /// Rebuilds the body when it exists.
    void SetRadius(float radius);

protected:
    ColliderShape BuildShape(glm::vec3 scale) const override;

private:
    float _radius = 0.5f;
};

}  // namespace Engine
