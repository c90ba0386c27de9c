/*
 * Looks up the other collider's object and transform through the handle on each call, giving
 * nullptr once that handle no longer resolves to a collider.
 */
#include "engine/physics/Collision.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace Engine {

GameObject* Collision::GetGameObject() const {
    const Engine::Collider* other = Collider.Get();
    return other != nullptr ? &other->GetGameObject() : nullptr;
}

Transform* Collision::GetTransform() const {
    const Engine::Collider* other = Collider.Get();
    return other != nullptr ? &other->GetTransform() : nullptr;
}

}  // namespace Engine
