#pragma once

// Private to engine/physics: the state behind PhysicsWorld, shared by its .cpp files. Bullet
// types appear only as forward declarations so that no header pulls Bullet in.

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/physics/PhysicsWorld.h"

class btBroadphaseInterface;
class btCollisionDispatcher;
class btCollisionObject;
class btCollisionShape;
class btConvexShape;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btOverlapFilterCallback;
class btQuaternion;
class btRigidBody;
class btSequentialImpulseConstraintSolver;
class btTransform;
class btTriangleMesh;
class btVector3;

namespace Engine {

btVector3 ToBt(glm::vec3 v);
glm::vec3 ToGlm(const btVector3& v);
btQuaternion ToBt(glm::quat q);
glm::quat ToGlm(const btQuaternion& q);

struct PhysicsBody;

/// A character's last move as asked and as it came out. The same move asked again from the same
/// place in an unchanged world (a player standing still) comes out the same, without sweeping.
struct CharacterMoveRecord {
    struct Bump {
        const PhysicsBody* Other;
        glm::vec3 Point;
        glm::vec3 Normal;
    };

    bool Valid = false;
    uint64_t WorldRevision = 0;
    glm::vec3 Start{0.0f};
    glm::vec3 Displacement{0.0f};
    bool GroundedBefore = false;
    glm::vec3 End{0.0f};
    CollisionFlags Flags = CollisionFlags::None;
    bool Grounded = false;
    std::vector<Bump> Bumps;
};

/// One body's record. The Bullet object's user pointer points back here.
struct PhysicsBody {
    PhysicsBody();
    ~PhysicsBody();
    PhysicsBody(const PhysicsBody&) = delete;
    PhysicsBody& operator=(const PhysicsBody&) = delete;

    BodyId Id;
    BodyKind Kind = BodyKind::Static;
    bool IsCharacter = false;
    bool IsTrigger = false;
    bool Enabled = true;
    bool InWorld = false;
    int Layer = 0;
    uint64_t UserData = 0;
    glm::vec3 CenterOffset{0.0f};
    float Mass = 1.0f;
    bool UseGravity = true;
    bool KinematicFlag = false;

    std::unique_ptr<btTriangleMesh> Mesh;
    std::unique_ptr<btCollisionShape> Shape;
    std::unique_ptr<btCollisionObject> Object;
    btRigidBody* Rigid = nullptr;  ///< Object viewed as a rigid body, when it is one.

    CharacterSettings Character;
    bool Grounded = false;
    CollisionFlags LastFlags = CollisionFlags::None;
    CharacterMoveRecord LastMove;

    /// Simulated by the solver (dynamic without the kinematic flag).
    bool IsSimulated() const { return Kind == BodyKind::Dynamic && !KinematicFlag; }
    /// Anything but a plain static body.
    bool Moves() const { return IsCharacter || Kind != BodyKind::Static; }
};

/// A touching pair, keyed by its two slot indices.
struct TouchingPair {
    uint32_t A = 0;
    uint32_t B = 0;
    glm::vec3 Point{0.0f};
    glm::vec3 Normal{0.0f};  ///< From B towards A.
};

struct PhysicsWorld::Impl {
    Impl();
    ~Impl();

    std::unique_ptr<btDefaultCollisionConfiguration> Configuration;
    std::unique_ptr<btCollisionDispatcher> Dispatcher;
    std::unique_ptr<btBroadphaseInterface> Broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> Solver;
    std::unique_ptr<btDiscreteDynamicsWorld> World;
    std::unique_ptr<btOverlapFilterCallback> PairFilter;

    struct Slot {
        std::unique_ptr<PhysicsBody> Body;
        uint32_t Generation = 0;
    };
    std::vector<Slot> Slots;
    std::vector<uint32_t> FreeSlots;
    size_t LiveBodies = 0;

    std::array<uint32_t, PhysicsLayers::Count> LayerMasks;
    bool QueriesHitTriggers = true;
    /// Moves on with every change a character's sweeps could meet: a body placed, put in or
    /// taken out of the simulation, a change of which layers collide, a step that moved a body.
    uint64_t Revision = 0;
    bool CollisionsNeedDynamic = false;

    std::unordered_map<uint64_t, TouchingPair> Touching;      ///< As of the last Step.
    std::unordered_map<uint64_t, TouchingPair> MoveTouches;   ///< Bumps by Move since then.
    std::unordered_map<uint64_t, TouchingPair> StepTouching;  ///< Scratch of Step, kept for reuse.
    std::vector<uint64_t> StepStarted;                        ///< Scratch of Step, kept for reuse.
    std::vector<CollisionBegin> CollisionBegins;
    std::vector<TriggerEnter> TriggerEnters;

    /// The body behind an id, or null (logged) when the id is empty or stale.
    PhysicsBody* Find(BodyId id, const char* what) const;
    static PhysicsBody* FromObject(const btCollisionObject* object);
    BodyId Allocate(std::unique_ptr<PhysicsBody> body);

    /// Whether the broadphase should pair two bodies at all.
    bool ShouldPair(const PhysicsBody& a, const PhysicsBody& b) const;
    /// Whether a query with this mask may report the body.
    bool QueryAccepts(const PhysicsBody& body, uint32_t layerMask) const;
    bool LayersCollide(int a, int b) const { return (LayerMasks[a] >> b) & 1u; }

    void Insert(PhysicsBody& body);
    /// Takes the body out of the simulation and forgets what it touched.
    void Remove(PhysicsBody& body);
    /// Pairs are filtered when they form, so a change to what filters them re-inserts the body.
    /// What it touched is kept: pairs that are still allowed do not start again.
    void Refilter(PhysicsBody& body);
    void Detach(PhysicsBody& body);
    void ForgetContacts(uint32_t index);
    /// Places the Bullet object of a body at a pose of its owner.
    void PlaceObject(PhysicsBody& body, glm::vec3 position, glm::quat rotation);
    void NoteMoveTouch(const PhysicsBody& character, const PhysicsBody& other, glm::vec3 point,
                       glm::vec3 normal);
    static uint64_t PairKey(uint32_t a, uint32_t b);
};

}  // namespace Engine
