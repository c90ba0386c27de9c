#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/RaycastHit.h"

namespace Engine {

class Collider;

/// Queries and settings on the PhysicsSystem of the current world (World::Current()). Without a
/// world or a system, queries find nothing and log an error once.
class Physics {
public:
    /// Every layer except Layers::IgnoreRaycast.
    static constexpr uint32_t DefaultRaycastLayers = PhysicsLayers::DefaultQueryMask;
    static constexpr uint32_t AllLayers = PhysicsLayers::All;

    /// The nearest collider along the ray within `maxDistance` units; see PhysicsSystem::Raycast.
    static bool Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, RaycastHit& hit,
                        uint32_t layerMask = DefaultRaycastLayers);
    /// Every collider touching the sphere; see PhysicsSystem::OverlapSphere.
    static std::vector<Collider*> OverlapSphere(glm::vec3 center, float radius,
                                                uint32_t layerMask = DefaultRaycastLayers);

    /// Whether rays and overlaps report trigger colliders; true by default. Process-wide: it
    /// applies to the current world's system now and to every system created later.
    static void SetQueriesHitTriggers(bool hitTriggers);
    static bool QueriesHitTriggers();

    /// Places every body at its transform now; see PhysicsSystem::SyncTransforms.
    static void SyncTransforms();
};

}  // namespace Engine
