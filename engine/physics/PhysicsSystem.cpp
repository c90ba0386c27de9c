#include "engine/physics/PhysicsSystem.h"

#include <exception>

#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ICollisionListener.h"
#include "engine/physics/ITriggerListener.h"
#include "engine/physics/Physics.h"

namespace Engine {

namespace {

/// Calls `notify` on every enabled component of `object` that implements Listener. Faults of
/// game code are logged per call, like every other component callback.
template <class Listener, class Notify>
void NotifyListeners(GameObject& object, const char* what, Notify&& notify) {
    // Index loop over a snapshot count: a handler may add components to the object.
    const size_t count = object.Components().size();
    for (size_t i = 0; i < count && i < object.Components().size(); ++i) {
        Component& component = *object.Components()[i];
        auto* listener = dynamic_cast<Listener*>(&component);
        if (listener == nullptr || !component.IsActiveAndEnabled()) {
            continue;
        }
        try {
            notify(*listener);
        } catch (const std::exception& error) {
            spdlog::error("{}.{} on '{}' failed: {}", component.GetType().Name(), what,
                          component.Name(), error.what());
        }
    }
}

}  // namespace

PhysicsSystem::PhysicsSystem() {
    _world.SetQueriesHitTriggers(Physics::QueriesHitTriggers());
    // Collision begins without a rigidbody are dropped below, so they need not be found.
    _world.SetCollisionsNeedDynamicBody(true);
}

PhysicsSystem::~PhysicsSystem() {
    // Colliders that outlive the system (a world torn down out of order) forget their bodies.
    for (Collider* collider : _colliders) {
        collider->_system = nullptr;
        collider->_body = {};
        collider->_simulated = false;
    }
}

PhysicsSystem* PhysicsSystem::Of(const World& world) {
    return world.GetSystem<PhysicsSystem>();
}

void PhysicsSystem::AddCollider(Collider& collider) {
    collider._system = this;
    collider._systemIndex = _colliders.size();
    _colliders.push_back(&collider);
}

void PhysicsSystem::RemoveCollider(Collider& collider) {
    const size_t index = collider._systemIndex;
    if (index >= _colliders.size() || _colliders[index] != &collider) {
        return;
    }
    _colliders[index] = _colliders.back();
    _colliders[index]->_systemIndex = index;
    _colliders.pop_back();
}

void PhysicsSystem::SyncTransforms() {
    // Index loop: a change of scale rebuilds a body but never adds or removes a collider.
    for (size_t i = 0; i < _colliders.size(); ++i) {
        Collider& collider = *_colliders[i];
        if (collider.HasLiveBody()) {
            collider.SyncFromTransform();
        }
    }
}

void PhysicsSystem::OnFixedStep(float stepSeconds) {
    // The sync's pass notes the simulated bodies, so the pass after the step visits only those
    // (none in a house of walls, doors and a kinematic ghost). Nothing between the two passes
    // adds, removes or rebuilds a collider.
    _simulatedScratch.clear();
    for (size_t i = 0; i < _colliders.size(); ++i) {
        Collider& collider = *_colliders[i];
        if (collider.HasLiveBody()) {
            collider.SyncFromTransform();
            if (collider._simulated && collider.HasLiveBody()) {
                _simulatedScratch.push_back(&collider);
            }
        }
    }
    _world.Step(stepSeconds);
    for (Collider* collider : _simulatedScratch) {
        collider->SyncToTransform();
    }
    DispatchCollisionBegins();
    DispatchTriggerEnters();
}

void PhysicsSystem::DispatchCollisionBegins() {
    for (const CollisionBegin& begin : _world.DrainCollisionBegins()) {
        // An earlier handler may have destroyed or rebuilt either side.
        if (!_world.IsAlive(begin.A) || !_world.IsAlive(begin.B)) {
            continue;
        }
        // A character sliding along walls and floors is not a collision; a rigidbody is
        // involved in every one that counts (the ghost touching the player).
        if (_world.GetKind(begin.A) != BodyKind::Dynamic &&
            _world.GetKind(begin.B) != BodyKind::Dynamic) {
            continue;
        }
        Collider* a = ResolveCollider(begin.UserDataA);
        Collider* b = ResolveCollider(begin.UserDataB);
        if (a == nullptr || b == nullptr) {
            continue;
        }
        Collision seenByA{Handle<Collider>(b), begin.Point, begin.Normal};
        Collision seenByB{Handle<Collider>(a), begin.Point, -begin.Normal};
        const Handle<Collider> handleB(b);
        NotifyListeners<ICollisionListener>(
            a->GetGameObject(), "OnCollisionEnter",
            [&](ICollisionListener& listener) { listener.OnCollisionEnter(seenByA); });
        // The first side's handlers may have destroyed the second side's collider.
        if (Collider* stillB = handleB.Get()) {
            NotifyListeners<ICollisionListener>(
                stillB->GetGameObject(), "OnCollisionEnter",
                [&](ICollisionListener& listener) { listener.OnCollisionEnter(seenByB); });
        }
    }
}

void PhysicsSystem::DispatchTriggerEnters() {
    for (const TriggerEnter& enter : _world.DrainTriggerEnters()) {
        if (!_world.IsAlive(enter.Trigger) || !_world.IsAlive(enter.Other)) {
            continue;
        }
        Collider* trigger = ResolveCollider(enter.TriggerUserData);
        Collider* other = ResolveCollider(enter.OtherUserData);
        if (trigger == nullptr || other == nullptr) {
            continue;
        }
        const Handle<Collider> triggerHandle(trigger);
        const Handle<Collider> otherHandle(other);
        NotifyListeners<ITriggerListener>(trigger->GetGameObject(), "OnTriggerEnter",
                                          [&](ITriggerListener& listener) {
                                              if (Collider* entering = otherHandle.Get()) {
                                                  listener.OnTriggerEnter(*entering);
                                              }
                                          });
        if (Collider* entering = otherHandle.Get()) {
            NotifyListeners<ITriggerListener>(entering->GetGameObject(), "OnTriggerEnter",
                                              [&](ITriggerListener& listener) {
                                                  if (Collider* volume = triggerHandle.Get()) {
                                                      listener.OnTriggerEnter(*volume);
                                                  }
                                              });
        }
    }
}

bool PhysicsSystem::Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                            RaycastHit& hit, uint32_t layerMask) const {
    const std::optional<BodyRaycastHit> found =
        _world.Raycast(origin, direction, maxDistance, layerMask);
    if (!found.has_value()) {
        return false;
    }
    Collider* collider = ResolveCollider(found->UserData);
    if (collider == nullptr) {
        return false;
    }
    hit.Collider = collider;
    hit.Point = found->Point;
    hit.Normal = found->Normal;
    hit.Distance = found->Distance;
    return true;
}

std::vector<Collider*> PhysicsSystem::OverlapSphere(glm::vec3 center, float radius,
                                                    uint32_t layerMask) const {
    std::vector<Collider*> colliders;
    for (const OverlapHit& found : _world.OverlapSphere(center, radius, layerMask)) {
        if (Collider* collider = ResolveCollider(found.UserData)) {
            colliders.push_back(collider);
        }
    }
    return colliders;
}

}  // namespace Engine
