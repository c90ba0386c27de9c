/*
 * Keeps a capsule's radius and height, builds its scaled shape, and asks for a new body when
 * either changes.
 */
#include "engine/physics/CapsuleCollider.h"

#include <glm/common.hpp>

#include "engine/core/FieldCodecs.h"

namespace Engine {

void CapsuleCollider::Reflect(TypeBuilder<CapsuleCollider>& type) {
    type.Field("_radius", &CapsuleCollider::_radius).Field("_height", &CapsuleCollider::_height);
}

void CapsuleCollider::SetRadius(float radius) {
    _radius = radius;
    RebuildBody();
}

void CapsuleCollider::SetHeight(float height) {
    _height = height;
    RebuildBody();
}

ColliderShape CapsuleCollider::BuildShape(glm::vec3 scale) const {
    const glm::vec3 size = glm::abs(scale);
    // The cross-section stays round, so the larger of x and z scales it: radius 0.5 under scale
    // (1, 2, 3) becomes 1.5.
    return ColliderShape::MakeCapsule(_radius * glm::max(size.x, size.z), _height * size.y);
}

}  // namespace Engine
