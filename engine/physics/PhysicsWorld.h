#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/physics/BodyDesc.h"
#include "engine/physics/BodyId.h"
#include "engine/physics/BodyRaycastHit.h"
#include "engine/physics/CharacterDesc.h"
#include "engine/physics/CharacterMoveResult.h"
#include "engine/physics/CollisionBegin.h"
#include "engine/physics/OverlapHit.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/TriggerEnter.h"

namespace Engine {

/// Counts of what the world holds, for leak checks and the debug overlay.
struct PhysicsWorldStats {
    size_t Bodies = 0;           ///< Live bodies, enabled or not, characters included.
    size_t WorldObjects = 0;     ///< Bodies currently inserted in the simulation (enabled ones).
    size_t BroadphasePairs = 0;  ///< Overlapping bounding-box pairs.
    size_t Manifolds = 0;        ///< Narrow-phase contact caches.
    size_t TrackedContacts = 0;  ///< Touching pairs remembered for begin/entry reports.
};

/// A physics scene. Y is up, +Z forward, units are metres, gravity is (0, -9.81, 0).
///
/// Frame contract: the engine moves kinematic bodies (SetPose) and characters (MoveCharacter)
/// whenever it likes, then calls Step once per fixed step. Step simulates dynamic bodies and
/// finds which pairs started touching; the resulting events wait in two lists until drained.
/// Everything runs on the calling thread; nothing here is thread-safe.
///
/// Bodies are named by BodyId. Any call with a stale or empty id logs an error and does nothing
/// (getters return a neutral value).
class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // --- Bodies -------------------------------------------------------------------------------

    /// Adds a body. Dynamic triangle meshes are not supported and become static (logged).
    BodyId CreateBody(const BodyDesc& desc);
    /// Adds a character controller; it is also a body (kinematic, solid) for queries and events.
    BodyId CreateCharacter(const CharacterDesc& desc);
    /// Removes a body; its id turns stale. Pending events that name it are kept.
    void DestroyBody(BodyId id);
    bool IsAlive(BodyId id) const;

    /// Disabling removes the body from the simulation (cheap, keeps all its state): it is then
    /// invisible to queries, contacts and triggers. Re-enabling a body that already touches
    /// something reports that contact again.
    void SetEnabled(BodyId id, bool enabled);
    bool IsEnabled(BodyId id) const;

    void SetLayer(BodyId id, int layer);  ///< layer in 0..31
    int GetLayer(BodyId id) const;
    void SetTrigger(BodyId id, bool isTrigger);
    bool IsTrigger(BodyId id) const;
    void SetUserData(BodyId id, uint64_t userData);
    uint64_t GetUserData(BodyId id) const;
    void SetCenterOffset(BodyId id, glm::vec3 offset);
    BodyKind GetKind(BodyId id) const;

    /// Places a body (any kind) at the owning object's pose. For kinematic bodies this is the
    /// per-frame way to move them: the velocity they push dynamic bodies with follows from it.
    void SetPose(BodyId id, glm::vec3 position, glm::quat rotation);
    /// The owning object's position (the shape's centre minus the rotated CenterOffset).
    glm::vec3 GetPosition(BodyId id) const;
    glm::quat GetRotation(BodyId id) const;

    // --- Dynamic bodies -----------------------------------------------------------------------

    void SetLinearVelocity(BodyId id, glm::vec3 velocity);  ///< metres per second
    glm::vec3 GetLinearVelocity(BodyId id) const;
    void SetAngularVelocity(BodyId id, glm::vec3 velocity);  ///< radians per second
    glm::vec3 GetAngularVelocity(BodyId id) const;
    void SetUseGravity(BodyId id, bool useGravity);
    bool GetUseGravity(BodyId id) const;
    /// A dynamic body with the kinematic flag stops simulating and is moved by SetPose instead.
    void SetKinematic(BodyId id, bool isKinematic);
    bool IsKinematic(BodyId id) const;
    void SetMass(BodyId id, float mass);  ///< kilograms, > 0

    // --- Character controllers ----------------------------------------------------------------

    /// Moves a character by a world displacement (metres) this call, sliding along what it hits,
    /// climbing ledges up to StepOffset and refusing slopes steeper than SlopeLimitDegrees.
    /// Solid bodies it bumps into are reported as collision begins after the next Step.
    CharacterMoveResult MoveCharacter(BodyId id, glm::vec3 displacement);
    /// Whether the last Move ended on walkable ground.
    bool IsGrounded(BodyId id) const;
    CollisionFlags GetCollisionFlags(BodyId id) const;
    void SetCharacterSettings(BodyId id, const CharacterSettings& settings);
    CharacterSettings GetCharacterSettings(BodyId id) const;

    // --- Simulation ---------------------------------------------------------------------------

    /// Advances dynamic bodies by dt seconds (the engine's fixed step, 0.02) and queues the
    /// collision begins and trigger entries that happened since the previous Step.
    void Step(float dt);

    /// Takes the queued collision begins, oldest first.
    std::vector<CollisionBegin> DrainCollisionBegins();
    /// Takes the queued trigger entries, oldest first.
    std::vector<TriggerEnter> DrainTriggerEnters();

    /// Whether bodies on these two layers collide and report contacts (default: all do).
    void SetLayersCollide(int layerA, int layerB, bool collide);
    bool LayersCollide(int layerA, int layerB) const;
    /// When set, two solids of which neither is a dynamic body (a character and a wall) form no
    /// contact pair and report no collision begin; the character still slides along them and
    /// triggers still report. Off by default; a world whose owner drops those reports anyway
    /// saves the per-step contact work of the character against every wall and floor it stands by.
    void SetCollisionsNeedDynamicBody(bool needDynamic);
    bool CollisionsNeedDynamicBody() const;

    // --- Queries ------------------------------------------------------------------------------

    /// Whether ray casts and overlaps report trigger bodies (default true).
    void SetQueriesHitTriggers(bool hitTriggers);
    bool QueriesHitTriggers() const;

    /// The nearest enabled body on a layer in `layerMask` along the ray, within maxDistance
    /// metres (an infinite distance is clamped to 10 km). `direction` need not be unit length.
    /// A ray that starts inside a body does not report that body, so a ray from the player's
    /// eye does not hit the player's own capsule.
    std::optional<BodyRaycastHit> Raycast(
        glm::vec3 origin, glm::vec3 direction, float maxDistance,
        uint32_t layerMask = PhysicsLayers::DefaultQueryMask) const;
    /// Every enabled body on a layer in `layerMask` that touches the sphere, each once.
    std::vector<OverlapHit> OverlapSphere(
        glm::vec3 center, float radius, uint32_t layerMask = PhysicsLayers::DefaultQueryMask) const;

    PhysicsWorldStats GetStats() const;

    /// The backend's private state; named here only so its .cpp files can share it.
    struct Impl;

private:
    std::unique_ptr<Impl> _impl;
};

}  // namespace Engine
