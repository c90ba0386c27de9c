/*
 * Builds a sphere shape from the radius and the object's scale; the radius is baked into the
 * shape, so changing it rebuilds the body.
 */
#include "engine/physics/SphereCollider.h"

#include <glm/common.hpp>

#include "engine/core/FieldCodecs.h"

namespace Engine {

void SphereCollider::Reflect(TypeBuilder<SphereCollider>& type) {
    type.Field("_radius", &SphereCollider::_radius);
}

void SphereCollider::SetRadius(float radius) {
    _radius = radius;
    RebuildBody();
}

ColliderShape SphereCollider::BuildShape(glm::vec3 scale) const {
    // Mirrored axes count by size: radius 0.5 at scale (-2, 1, 1) gives 1.0.
    const glm::vec3 size = glm::abs(scale);
    return ColliderShape::MakeSphere(_radius * glm::max(size.x, glm::max(size.y, size.z)));
}

}  // namespace Engine
