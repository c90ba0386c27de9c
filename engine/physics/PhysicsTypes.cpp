/*
 * Passes each physics component type to TypeRegistry in a single call, starting with Collider. The
 * list is written by hand, so a new physics component needs its own line in RegisterPhysicsTypes
 * to be registered along with the others.
 */
#include "engine/physics/PhysicsTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace Engine {

void RegisterPhysicsTypes() {
    TypeRegistry::Register<Collider>();
    TypeRegistry::Register<BoxCollider>();
    TypeRegistry::Register<SphereCollider>();
    TypeRegistry::Register<CapsuleCollider>();
    TypeRegistry::Register<MeshCollider>();
    TypeRegistry::Register<CharacterController>();
    TypeRegistry::Register<Rigidbody>();
}

}  // namespace Engine
