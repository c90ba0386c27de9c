// PhysicsWorld: ray casts and overlap queries.

#include <algorithm>
#include <cmath>

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/internal/PhysicsWorldImpl.h"

namespace Engine {

namespace {

/// Rays are capped so that an "endless" ray still has an end point Bullet can use.
constexpr float MaxRayDistance = 10000.0f;

// Keeps the nearest hit among accepted bodies. Filtering happens before a shape is tested, so a
// rejected body cannot hide an accepted one behind it.
class RayCallback final : public btCollisionWorld::ClosestRayResultCallback {
public:
    RayCallback(const PhysicsWorld::Impl& impl, uint32_t layerMask, const btVector3& from,
                const btVector3& to)
        : ClosestRayResultCallback(from, to), _impl(impl), _layerMask(layerMask) {}

    // Replaces Bullet's own group and mask test, which could not tell layers apart: Insert adds
    // every body with the same default group and mask.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const PhysicsBody* body =
            PhysicsWorld::Impl::FromObject(static_cast<btCollisionObject*>(proxy->m_clientObject));
        // With DefaultQueryMask, a body on layer 2 has bit 4, which that mask lacks, so the ray
        // passes through it.
        return body != nullptr && _impl.QueryAccepts(*body, _layerMask);
    }

private:
    const PhysicsWorld::Impl& _impl;
    uint32_t _layerMask;
};

// Appends to a vector owned by the caller, which must outlive the callback, as must the probe and
// the world it refers to.
class OverlapCallback final : public btCollisionWorld::ContactResultCallback {
public:
    OverlapCallback(const PhysicsWorld::Impl& impl, uint32_t layerMask,
                    const btCollisionObject& probe, std::vector<OverlapHit>& hits)
        : _impl(impl), _layerMask(layerMask), _probe(probe), _hits(hits) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const PhysicsBody* body =
            PhysicsWorld::Impl::FromObject(static_cast<btCollisionObject*>(proxy->m_clientObject));
        return body != nullptr && _impl.QueryAccepts(*body, _layerMask);
    }

    // Runs once per contact point, so one body can arrive several times in a single test. A
    // distance of 0.02 is dropped; 0 and -0.01 count as touching.
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wrapper0, int,
                             int, const btCollisionObjectWrapper* wrapper1, int, int) override {
        // Bullet also reports near misses within its contact margin; only real touches count.
        if (point.getDistance() > 0.0f) {
            return 0.0f;
        }
        // Bullet may pass the probe on either side, so its address decides which wrapper holds the
        // body that was found.
        const btCollisionObject* other = wrapper0->getCollisionObject() == &_probe
                                             ? wrapper1->getCollisionObject()
                                             : wrapper0->getCollisionObject();
        const PhysicsBody* body = PhysicsWorld::Impl::FromObject(other);
        if (body == nullptr) {
            return 0.0f;
        }
        const bool seen = std::any_of(_hits.begin(), _hits.end(), [body](const OverlapHit& hit) {
            return hit.Body == body->Id;
        });
        if (!seen) {
            _hits.push_back({body->Id, body->UserData});
        }
        return 0.0f;
    }

private:
    const PhysicsWorld::Impl& _impl;
    uint32_t _layerMask;
    const btCollisionObject& _probe;
    std::vector<OverlapHit>& _hits;
};

}  // namespace

std::optional<BodyRaycastHit> PhysicsWorld::Raycast(glm::vec3 origin, glm::vec3 direction,
                                                    float maxDistance, uint32_t layerMask) const {
    const float length = glm::length(direction);
    // Written as negated comparisons so that NaN is refused too. A direction of almost no length
    // would make the division below meaningless.
    if (!(length > 1e-8f) || !(maxDistance > 0.0f)) {
        return std::nullopt;
    }
    const glm::vec3 unit = direction / length;
    // An infinite maxDistance becomes 10000 here, which keeps the end point finite.
    const float distance = std::min(maxDistance, MaxRayDistance);
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + unit * distance);
    RayCallback callback(*_impl, layerMask, from, to);
    _impl->World->rayTest(from, to, callback);
    if (!callback.hasHit()) {
        return std::nullopt;
    }
    const PhysicsBody* body = Impl::FromObject(callback.m_collisionObject);
    if (body == nullptr) {
        return std::nullopt;
    }
    BodyRaycastHit hit;
    hit.Body = body->Id;
    hit.UserData = body->UserData;
    hit.Point = ToGlm(callback.m_hitPointWorld);
    hit.Normal = ToGlm(callback.m_hitNormalWorld.normalized());
    // The fraction runs along the segment actually cast, so it scales by the capped distance: an
    // infinite ray hitting at fraction 0.001 reports 10. The length of the direction passed in has
    // no effect.
    hit.Distance = callback.m_closestHitFraction * distance;
    return hit;
}

std::vector<OverlapHit> PhysicsWorld::OverlapSphere(glm::vec3 center, float radius,
                                                    uint32_t layerMask) const {
    std::vector<OverlapHit> hits;
    // Zero, negative and NaN radii give an empty result without asking Bullet.
    if (!(radius > 0.0f)) {
        return hits;
    }
    // The probe keeps only a pointer to this shape, so the sphere is declared first and destroyed
    // last. The probe is never added to the world, so there is nothing to remove afterwards.
    btSphereShape sphere(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    OverlapCallback callback(*_impl, layerMask, probe, hits);
    // Fills hits through the callback's reference before it returns.
    _impl->World->contactTest(&probe, callback);
    return hits;
}

}  // namespace Engine
