#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/IFrameSystem.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"

namespace Engine {

class Collider;
class World;

/// The physics backend's place in the frame. The app adds one per world before it builds
/// scenes: `world.AddSystem<PhysicsSystem>()`. It owns the PhysicsWorld that every Collider,
/// Rigidbody and CharacterController of that world lives in.
///
/// Each physics step (after the components' FixedUpdate; none while the time scale is 0):
///  1. bodies whose transform changed since they were last placed follow it (static objects,
///     objects moved by code or animation, rigidbodies placed by code) and take the object's
///     current layer;
///  2. the simulation advances by the step;
///  3. simulated rigidbodies write their pose to their transform;
///  4. collision begins and trigger entries are delivered, on this thread, to the enabled
///     ICollisionListener / ITriggerListener components of the objects involved. Events whose
///     body or collider has been destroyed since are dropped. A collision counts only when a
///     Rigidbody is involved: a character controller touching walls and floors reports nothing,
///     touching a rigidbody (the ghost) reports to both.
class PhysicsSystem final : public IFrameSystem {
public:
    PhysicsSystem();
    ~PhysicsSystem() override;
    PhysicsSystem(const PhysicsSystem&) = delete;
    PhysicsSystem& operator=(const PhysicsSystem&) = delete;

    /// The system of `world`, or nullptr when it has none.
    static PhysicsSystem* Of(const World& world);

    PhysicsWorld& GetPhysicsWorld() { return _world; }
    const PhysicsWorld& GetPhysicsWorld() const { return _world; }

    void OnFixedStep(float stepSeconds) override;

    /// Places every enabled body at its transform now (step 1 above), for queries that must see
    /// this frame's moves before the next physics step.
    void SyncTransforms();

    /// The nearest enabled collider on a layer in `layerMask` within `maxDistance` along the ray;
    /// fills `hit` and returns true, or returns false and leaves `hit` alone. A ray starting
    /// inside a collider does not report that collider.
    bool Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, RaycastHit& hit,
                 uint32_t layerMask = PhysicsLayers::DefaultQueryMask) const;
    /// Every enabled collider on a layer in `layerMask` touching the sphere, each once. The
    /// pointers are valid until the end of the frame.
    std::vector<Collider*> OverlapSphere(
        glm::vec3 center, float radius, uint32_t layerMask = PhysicsLayers::DefaultQueryMask) const;

    /// Colliders holding a body in this system, enabled or not.
    size_t ColliderCount() const { return _colliders.size(); }

private:
    friend class Collider;

    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void DispatchCollisionBegins();
    void DispatchTriggerEnters();

    PhysicsWorld _world;
    std::vector<Collider*> _colliders;
    std::vector<Collider*> _simulatedScratch;  ///< Kept for reuse across steps.
};

}  // namespace Engine
