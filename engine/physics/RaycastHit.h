#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Handle.h"

namespace Engine {

class Collider;
class GameObject;
class Transform;

/// The nearest collider a ray met (Physics::Raycast).
struct RaycastHit {
    /// The collider hit. Empty once it is destroyed.
    Handle<Engine::Collider> Collider;
    glm::vec3 Point{0.0f};   ///< World position of the hit.
    glm::vec3 Normal{0.0f};  ///< Unit surface normal at the hit, facing the ray's origin.
    float Distance = 0.0f;   ///< World units from the ray's origin to Point.

    /// The hit collider's object, or nullptr when nothing was hit or it is gone.
    GameObject* GetGameObject() const;
    /// The hit collider's transform, or nullptr when nothing was hit or it is gone.
    Transform* GetTransform() const;
};

}  // namespace Engine
