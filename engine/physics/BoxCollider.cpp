/*
 * Keeps a box's size and builds its collision shape from it.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/core/FieldCodecs.h"

namespace Engine {

void BoxCollider::Reflect(TypeBuilder<BoxCollider>& type) {
    type.Field("_size", &BoxCollider::_size);
}

void BoxCollider::SetSize(const glm::vec3& size) {
    _size = size;
    RebuildBody();
}

ColliderShape BoxCollider::BuildShape(glm::vec3 scale) const {
    // With a mirrored scale of -2, a size of 3 still gives 6.
    return ColliderShape::MakeBoxOfSize(glm::abs(_size * scale));
}

}  // namespace Engine
