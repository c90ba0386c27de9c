#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Handle.h"

namespace Engine {

class Collider;
class GameObject;
class Transform;

/// What one object hears when its collider starts touching another solid collider: the other
/// side of the contact, seen from the receiving object.
struct Collision {
    /// The other collider (a character controller counts as one). Empty once it is destroyed.
    Handle<Engine::Collider> Collider;
    glm::vec3 Point{0.0f};   ///< A world point of the contact.
    glm::vec3 Normal{0.0f};  ///< Unit contact normal, pointing from the other collider to ours.

    /// The other collider's object, or nullptr once it is gone.
    GameObject* GetGameObject() const;
    /// The other collider's transform, or nullptr once it is gone.
    Transform* GetTransform() const;
};

}  // namespace Engine
