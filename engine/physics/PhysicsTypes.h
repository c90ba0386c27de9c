#pragma once

namespace Engine {

/// Registers the physics components (colliders, Rigidbody, CharacterController) by name.
void RegisterPhysicsTypes();

}  // namespace Engine
