/*
 * Looks the collider handle up afresh on each call, so a hit kept past its collider's destruction
 * gives nullptr, not a dangling pointer.
 */
#include "engine/physics/RaycastHit.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace Engine {

GameObject* RaycastHit::GetGameObject() const {
    const Engine::Collider* hit = Collider.Get();
    return hit != nullptr ? &hit->GetGameObject() : nullptr;
}

Transform* RaycastHit::GetTransform() const {
    const Engine::Collider* hit = Collider.Get();
    return hit != nullptr ? &hit->GetTransform() : nullptr;
}

}  // namespace Engine
