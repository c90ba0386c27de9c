#pragma once

#include <glm/vec3.hpp>

#include "engine/physics/Collider.h"

namespace Engine {

/// A box of `Size` (full extents along the object's local axes) around Center.
class BoxCollider final : public Collider {
    ENGINE_OBJECT(BoxCollider, Collider)
public:
    static void Reflect(TypeBuilder<BoxCollider>& type);

    const glm::vec3& Size() const { return _size; }
    /// Rebuilds the body when it exists.
    void SetSize(const glm::vec3& size);

protected:
    ColliderShape BuildShape(glm::vec3 scale) const override;

private:
    glm::vec3 _size{1.0f};
};

}  // namespace Engine
