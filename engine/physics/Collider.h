#pragma once

#include <cstddef>
#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/physics/BodyId.h"
#include "engine/physics/ColliderShape.h"

namespace Engine {

class PhysicsSystem;
class PhysicsWorld;
class Rigidbody;

/// The base of every collision volume: a body of the world's PhysicsSystem on the object's layer,
/// following the object's transform. Solid, or a trigger that reports entries and pushes nothing.
///
/// Lifetime: the first OnEnable creates the body (the world must have a PhysicsSystem by then);
/// disabling the component or deactivating its object takes the body out of the simulation (it
/// is then invisible to rays, overlaps, contacts and triggers) and enabling puts it back, both
/// cheap and without allocation; OnDestroy frees the body.
///
/// Movement: without a Rigidbody on the same object the body is static and simply follows the
/// transform, which the system compares once per physics step, so objects moved by code or by
/// animation (doors, drawers) are found where they are after the next step. With a Rigidbody the
/// body is dynamic and the simulation moves the transform instead. The object's lossy scale
/// scales the shape; a change of scale rebuilds the body.
class Collider : public Component {
    ENGINE_OBJECT(Collider, Component)
public:
    static void Reflect(TypeBuilder<Collider>& type);

    ~Collider() override;

    bool IsTrigger() const { return _isTrigger; }
    void SetIsTrigger(bool isTrigger);
    /// The shape's centre in the object's local space.
    const glm::vec3& Center() const { return _center; }
    void SetCenter(const glm::vec3& center);

    /// The Rigidbody on this object that makes the body dynamic, or nullptr.
    Rigidbody* AttachedRigidbody() const;

    /// The backend body; empty until the collider is first enabled in a world with a
    /// PhysicsSystem. For tools and tests.
    BodyId Body() const { return _body; }
    /// The PhysicsSystem holding the body, or nullptr.
    PhysicsSystem* System() const { return _system; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    /// The collision shape in the object's local space, already multiplied by `scale` (the
    /// object's lossy scale).
    virtual ColliderShape BuildShape(glm::vec3 scale) const = 0;
    /// Creates this collider's body, enabled, at the object's pose. Character controllers
    /// create a character instead.
    virtual BodyId CreateBody(PhysicsWorld& world, uint64_t userData);
    /// Replaces the body after a change of shape or of motion, keeping its enabled state and,
    /// for a dynamic body, its pose and velocity. Does nothing before the collider joined a
    /// PhysicsSystem.
    void RebuildBody();
    /// The physics world of the system holding the body, or nullptr.
    PhysicsWorld* BodyWorld() const;
    /// Remembers the transform as the pose the body was last placed at.
    void MarkSynced();
    /// Places the body at the transform if the transform changed since the last sync, and
    /// follows a change of the object's layer. Needs a body.
    void SyncFromTransform();

private:
    friend class PhysicsSystem;
    friend class Rigidbody;

    /// Joins the world's PhysicsSystem; false (warned once) when the world has none.
    bool JoinSystem();
    /// Creates the body, or replaces the existing one.
    void ReplaceBody();
    void ReleaseBody();
    /// Between OnEnable and OnDisable, and holding a body.
    bool HasLiveBody() const { return _active && _body.IsValid(); }
    /// Whether the transform moved since the last sync; remembers it as synced either way.
    bool TransformChangedSinceSync();
    /// Copies the simulated pose of a dynamic body to the transform.
    void SyncToTransform();

    bool _isTrigger = false;
    glm::vec3 _center{0.0f};

    PhysicsSystem* _system = nullptr;
    size_t _systemIndex = 0;
    BodyId _body;
    bool _active = false;     // between OnEnable and OnDisable
    bool _simulated = false;  // dynamic and not kinematic: the simulation owns the pose
    int _syncedLayer = 0;
    glm::vec3 _builtScale{1.0f};
    // The transform as of the last sync: its local values for a root object, else its matrix.
    bool _syncedAsRoot = false;
    glm::vec3 _syncedPosition{0.0f};
    glm::quat _syncedRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 _syncedScale{1.0f};
    glm::mat4 _syncedMatrix{1.0f};
    uint64_t _syncedStamp = 0;  // the transform's pose stamp at the last sync
};

/// The collider's ObjectId as body user data, and back.
uint64_t PackColliderId(const Collider& collider);
/// The live collider a body's user data names, or nullptr.
Collider* ResolveCollider(uint64_t userData);

}  // namespace Engine
