#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <utility>

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>
#include <spdlog/spdlog.h>

#include "engine/physics/internal/PhysicsWorldImpl.h"

namespace Engine {

namespace {

constexpr float Gravity = -9.81f;
/// A new pair counts as touching once its closest points are this near (metres); the character
/// rests a couple of millimetres off what it stands on, so exact contact would never start.
constexpr float BeginTouchDistance = 0.01f;
/// Contacts and pair algorithms come from pools filled in full when a world is made; the stock
/// 4096 of each is 4.4 MiB of written pages, while a scene of the game keeps a handful of
/// touching pairs. Past the pool the dispatcher takes them from the heap one by one.
constexpr int ContactPoolSize = 128;
constexpr int PairAlgorithmPoolSize = 128;

btDefaultCollisionConstructionInfo PoolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = ContactPoolSize;
    info.m_defaultMaxCollisionAlgorithmPoolSize = PairAlgorithmPoolSize;
    return info;
}

/// Pairs reach narrow phase only when BodyPairFilter let them form, so everything that arrives
/// here is wanted. The stock test would drop every pair of two non-simulated objects, which are
/// exactly the character-versus-kinematic and trigger pairs the events need.
class BodyDispatcher final : public btCollisionDispatcher {
public:
    using btCollisionDispatcher::btCollisionDispatcher;
    bool needsCollision(const btCollisionObject*, const btCollisionObject*) override {
        return true;
    }
};

class BodyPairFilter final : public btOverlapFilterCallback {
public:
    explicit BodyPairFilter(const PhysicsWorld::Impl& impl) : _impl(impl) {}

    bool needBroadphaseCollision(btBroadphaseProxy* proxy0,
                                 btBroadphaseProxy* proxy1) const override {
        const PhysicsBody* a =
            PhysicsWorld::Impl::FromObject(static_cast<btCollisionObject*>(proxy0->m_clientObject));
        const PhysicsBody* b =
            PhysicsWorld::Impl::FromObject(static_cast<btCollisionObject*>(proxy1->m_clientObject));
        return a != nullptr && b != nullptr && _impl.ShouldPair(*a, *b);
    }

private:
    const PhysicsWorld::Impl& _impl;
};

}  // namespace

btVector3 ToBt(glm::vec3 v) {
    return {v.x, v.y, v.z};
}
glm::vec3 ToGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
btQuaternion ToBt(glm::quat q) {
    return {q.x, q.y, q.z, q.w};
}
glm::quat ToGlm(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}

PhysicsBody::PhysicsBody() = default;
PhysicsBody::~PhysicsBody() = default;

PhysicsWorld::Impl::Impl() {
    Configuration = std::make_unique<btDefaultCollisionConfiguration>(PoolSizes());
    Dispatcher = std::make_unique<BodyDispatcher>(Configuration.get());
    Broadphase = std::make_unique<btDbvtBroadphase>();
    Solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    World = std::make_unique<btDiscreteDynamicsWorld>(Dispatcher.get(), Broadphase.get(),
                                                      Solver.get(), Configuration.get());
    World->setGravity(btVector3(0.0f, Gravity, 0.0f));
    // Static bodies are marked sleeping and refreshed by hand when moved, so a step does not
    // recompute the bounds of hundreds of walls.
    World->setForceUpdateAllAabbs(false);
    PairFilter = std::make_unique<BodyPairFilter>(*this);
    World->getPairCache()->setOverlapFilterCallback(PairFilter.get());
    LayerMasks.fill(PhysicsLayers::All);
}

PhysicsWorld::Impl::~Impl() {
    // Objects leave the world before it and their shapes go away.
    for (Slot& slot : Slots) {
        if (slot.Body != nullptr) {
            Remove(*slot.Body);
        }
    }
    Slots.clear();
    World.reset();
}

PhysicsBody* PhysicsWorld::Impl::Find(BodyId id, const char* what) const {
    if (id.IsValid() && id.Index < Slots.size()) {
        const Slot& slot = Slots[id.Index];
        if (slot.Body != nullptr && slot.Generation == id.Generation) {
            return slot.Body.get();
        }
    }
    spdlog::error("physics: {} called with a stale or empty body id ({}, {})", what, id.Index,
                  id.Generation);
    return nullptr;
}

PhysicsBody* PhysicsWorld::Impl::FromObject(const btCollisionObject* object) {
    return object != nullptr ? static_cast<PhysicsBody*>(object->getUserPointer()) : nullptr;
}

BodyId PhysicsWorld::Impl::Allocate(std::unique_ptr<PhysicsBody> body) {
    uint32_t index = 0;
    if (!FreeSlots.empty()) {
        index = FreeSlots.back();
        FreeSlots.pop_back();
    } else {
        index = static_cast<uint32_t>(Slots.size());
        Slots.emplace_back();
    }
    Slot& slot = Slots[index];
    // Generation 0 is the empty id, so the first body in a slot gets 1.
    slot.Generation = slot.Generation + 1 == 0 ? 1 : slot.Generation + 1;
    body->Id = BodyId{index, slot.Generation};
    body->Object->setUserPointer(body.get());
    body->Object->setUserIndex(static_cast<int>(index));
    slot.Body = std::move(body);
    ++LiveBodies;
    if (slot.Body->Enabled) {
        Insert(*slot.Body);
    }
    return slot.Body->Id;
}

bool PhysicsWorld::Impl::ShouldPair(const PhysicsBody& a, const PhysicsBody& b) const {
    if (!a.Enabled || !b.Enabled || !LayersCollide(a.Layer, b.Layer)) {
        return false;
    }
    if (a.IsTrigger && b.IsTrigger) {
        return false;
    }
    if (!a.Moves() && !b.Moves()) {
        return false;
    }
    if (a.IsTrigger || b.IsTrigger) {
        return true;
    }
    if (CollisionsNeedDynamic && a.Kind != BodyKind::Dynamic && b.Kind != BodyKind::Dynamic) {
        return false;
    }
    // Two solids touch only when one of them reacts: a simulated body or a character.
    return a.IsSimulated() || b.IsSimulated() || a.IsCharacter || b.IsCharacter;
}

bool PhysicsWorld::Impl::QueryAccepts(const PhysicsBody& body, uint32_t layerMask) const {
    return body.Enabled && (layerMask & PhysicsLayers::Bit(body.Layer)) != 0 &&
           (!body.IsTrigger || QueriesHitTriggers);
}

void PhysicsWorld::Impl::Insert(PhysicsBody& body) {
    if (body.InWorld) {
        return;
    }
    ++Revision;
    const int group = btBroadphaseProxy::DefaultFilter;
    const int mask = btBroadphaseProxy::AllFilter;
    if (body.Rigid != nullptr) {
        World->addRigidBody(body.Rigid, group, mask);
        if (body.IsSimulated()) {
            body.Rigid->activate(true);
        }
    } else {
        World->addCollisionObject(body.Object.get(), group, mask);
    }
    body.InWorld = true;
}

void PhysicsWorld::Impl::Detach(PhysicsBody& body) {
    if (!body.InWorld) {
        return;
    }
    ++Revision;
    if (body.Rigid != nullptr) {
        World->removeRigidBody(body.Rigid);
    } else {
        World->removeCollisionObject(body.Object.get());
    }
    body.InWorld = false;
}

void PhysicsWorld::Impl::Remove(PhysicsBody& body) {
    Detach(body);
    ForgetContacts(body.Id.Index);
}

void PhysicsWorld::Impl::Refilter(PhysicsBody& body) {
    if (body.InWorld) {
        Detach(body);
        Insert(body);
    }
}

void PhysicsWorld::Impl::ForgetContacts(uint32_t index) {
    const auto involves = [index](const auto& entry) {
        return entry.second.A == index || entry.second.B == index;
    };
    std::erase_if(Touching, involves);
    std::erase_if(MoveTouches, involves);
}

void PhysicsWorld::Impl::PlaceObject(PhysicsBody& body, glm::vec3 position, glm::quat rotation) {
    ++Revision;
    rotation = glm::normalize(rotation);
    const btTransform transform(ToBt(rotation), ToBt(position + rotation * body.CenterOffset));
    body.Object->setWorldTransform(transform);
    if (body.Rigid != nullptr) {
        // A kinematic body keeps its previous transform so the step can derive its velocity.
        if (!body.Rigid->isKinematicObject()) {
            body.Rigid->setInterpolationWorldTransform(transform);
        }
        if (body.IsSimulated()) {
            body.Rigid->activate(true);
        }
    }
    if (body.InWorld) {
        World->updateSingleAabb(body.Object.get());
    }
}

void PhysicsWorld::Impl::NoteMoveTouch(const PhysicsBody& character, const PhysicsBody& other,
                                       glm::vec3 point, glm::vec3 normal) {
    if (CollisionsNeedDynamic && other.Kind != BodyKind::Dynamic) {
        return;
    }
    MoveTouches.try_emplace(PairKey(character.Id.Index, other.Id.Index),
                            TouchingPair{character.Id.Index, other.Id.Index, point, normal});
}

uint64_t PhysicsWorld::Impl::PairKey(uint32_t a, uint32_t b) {
    return (uint64_t{std::min(a, b)} << 32) | std::max(a, b);
}

PhysicsWorld::PhysicsWorld() : _impl(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Step(float dt) {
    Impl& impl = *_impl;
    if (dt > 0.0f) {
        // One solver step of exactly dt: the engine already runs a fixed step.
        impl.World->stepSimulation(dt, 0, dt);
        // The solver may have moved a body; kinematic ones move only through PlaceObject.
        const btAlignedObjectArray<btRigidBody*>& moving = impl.World->getNonStaticRigidBodies();
        for (int i = 0; i < moving.size(); ++i) {
            if (!moving[i]->isStaticOrKinematicObject() && moving[i]->isActive()) {
                ++impl.Revision;
                break;
            }
        }
    }

    std::unordered_map<uint64_t, TouchingPair>& now = impl.StepTouching;
    now.clear();
    const int manifolds = impl.Dispatcher->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* manifold = impl.Dispatcher->getManifoldByIndexInternal(i);
        const int points = manifold->getNumContacts();
        if (points == 0) {
            continue;
        }
        const PhysicsBody* a = Impl::FromObject(manifold->getBody0());
        const PhysicsBody* b = Impl::FromObject(manifold->getBody1());
        if (a == nullptr || b == nullptr || !a->Enabled || !b->Enabled) {
            continue;
        }
        const uint64_t key = Impl::PairKey(a->Id.Index, b->Id.Index);
        int deepest = 0;
        for (int p = 1; p < points; ++p) {
            if (manifold->getContactPoint(p).getDistance() <
                manifold->getContactPoint(deepest).getDistance()) {
                deepest = p;
            }
        }
        const btManifoldPoint& point = manifold->getContactPoint(deepest);
        // Once touching, a pair stays so while Bullet keeps any contact point; that gap keeps
        // resting bodies from flickering in and out of contact.
        if (!impl.Touching.contains(key) && point.getDistance() > BeginTouchDistance) {
            continue;
        }
        now.try_emplace(key,
                        TouchingPair{a->Id.Index, b->Id.Index, ToGlm(point.getPositionWorldOnB()),
                                     ToGlm(point.m_normalWorldOnB)});
    }
    for (const auto& [key, touch] : impl.MoveTouches) {
        now.try_emplace(key, touch);
    }
    impl.MoveTouches.clear();

    std::vector<uint64_t>& started = impl.StepStarted;
    started.clear();
    for (const auto& [key, touch] : now) {
        if (!impl.Touching.contains(key)) {
            started.push_back(key);
        }
    }
    // Sorted so the events of one step come out in the same order on every run.
    std::sort(started.begin(), started.end());
    for (const uint64_t key : started) {
        const TouchingPair& touch = now.at(key);
        const PhysicsBody& a = *impl.Slots[touch.A].Body;
        const PhysicsBody& b = *impl.Slots[touch.B].Body;
        if (a.IsTrigger || b.IsTrigger) {
            const PhysicsBody& trigger = a.IsTrigger ? a : b;
            const PhysicsBody& other = a.IsTrigger ? b : a;
            impl.TriggerEnters.push_back({trigger.Id, other.Id, trigger.UserData, other.UserData});
        } else {
            impl.CollisionBegins.push_back(
                {a.Id, b.Id, a.UserData, b.UserData, touch.Point, touch.Normal});
        }
    }
    impl.Touching.swap(now);
}

std::vector<CollisionBegin> PhysicsWorld::DrainCollisionBegins() {
    return std::exchange(_impl->CollisionBegins, {});
}

std::vector<TriggerEnter> PhysicsWorld::DrainTriggerEnters() {
    return std::exchange(_impl->TriggerEnters, {});
}

void PhysicsWorld::SetLayersCollide(int layerA, int layerB, bool collide) {
    if (layerA < 0 || layerA >= PhysicsLayers::Count || layerB < 0 ||
        layerB >= PhysicsLayers::Count) {
        spdlog::error("physics: SetLayersCollide got layers {} and {}, expected 0..31", layerA,
                      layerB);
        return;
    }
    if (LayersCollide(layerA, layerB) == collide) {
        return;
    }
    auto set = [collide](uint32_t& mask, int bit) {
        mask = collide ? (mask | PhysicsLayers::Bit(bit)) : (mask & ~PhysicsLayers::Bit(bit));
    };
    set(_impl->LayerMasks[layerA], layerB);
    set(_impl->LayerMasks[layerB], layerA);
    ++_impl->Revision;
    // Existing pairs were filtered under the old rule.
    for (Impl::Slot& slot : _impl->Slots) {
        if (slot.Body != nullptr && (slot.Body->Layer == layerA || slot.Body->Layer == layerB)) {
            _impl->Refilter(*slot.Body);
        }
    }
}

bool PhysicsWorld::LayersCollide(int layerA, int layerB) const {
    if (layerA < 0 || layerA >= PhysicsLayers::Count || layerB < 0 ||
        layerB >= PhysicsLayers::Count) {
        return false;
    }
    return _impl->LayersCollide(layerA, layerB);
}

void PhysicsWorld::SetCollisionsNeedDynamicBody(bool needDynamic) {
    Impl& impl = *_impl;
    if (impl.CollisionsNeedDynamic == needDynamic) {
        return;
    }
    impl.CollisionsNeedDynamic = needDynamic;
    // Existing pairs were filtered under the old rule.
    for (Impl::Slot& slot : impl.Slots) {
        if (slot.Body != nullptr && slot.Body->IsCharacter) {
            impl.Refilter(*slot.Body);
        }
    }
}

bool PhysicsWorld::CollisionsNeedDynamicBody() const {
    return _impl->CollisionsNeedDynamic;
}

void PhysicsWorld::SetQueriesHitTriggers(bool hitTriggers) {
    _impl->QueriesHitTriggers = hitTriggers;
}

bool PhysicsWorld::QueriesHitTriggers() const {
    return _impl->QueriesHitTriggers;
}

PhysicsWorldStats PhysicsWorld::GetStats() const {
    PhysicsWorldStats stats;
    stats.Bodies = _impl->LiveBodies;
    stats.WorldObjects = static_cast<size_t>(_impl->World->getNumCollisionObjects());
    stats.BroadphasePairs =
        static_cast<size_t>(_impl->World->getPairCache()->getNumOverlappingPairs());
    stats.Manifolds = static_cast<size_t>(_impl->Dispatcher->getNumManifolds());
    stats.TrackedContacts = _impl->Touching.size() + _impl->MoveTouches.size();
    return stats;
}

}  // namespace Engine
