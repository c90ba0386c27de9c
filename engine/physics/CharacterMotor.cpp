// PhysicsWorld: character controllers. A character is an upright capsule that moves only when
// told to, by sweeping its hull through the world and sliding along what it meets.
//
// One Move runs three passes, each a series of convex sweeps:
//   up    - lift by the step offset (when walking on the ground) plus any upward displacement;
//   side  - the horizontal displacement, sliding along walls and walkable slopes;
//   down  - undo the lift plus any downward displacement, landing on ground or sliding off
//           slopes steeper than the limit.
// If the lift carried the capsule onto a too-steep slope or onto a ledge higher than the step
// offset, the move is redone without it, so the lift never climbs what the limits forbid.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>
#include <spdlog/spdlog.h>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/internal/PhysicsWorldImpl.h"

namespace Engine {

namespace {

constexpr glm::vec3 Up{0.0f, 1.0f, 0.0f};
/// Shorter moves than this are dropped: they cannot be swept reliably.
constexpr float MinMove = 1e-5f;
/// Each sweep stops this far short of what it hits, so the next one starts clear of it.
constexpr float Backoff = 0.002f;
constexpr int MaxSlides = 4;
constexpr int MaxDepenetrationPasses = 4;
/// Overlaps shallower than this are left alone; the backoff keeps them from growing.
constexpr float PenetrationSlop = 0.0005f;
/// How far the ground probe looks above and below a contact that leans too much.
constexpr float ProbeRise = 0.05f;
constexpr float ProbeInset = 0.01f;
/// A ledge this much above the step offset still counts as a step, for rounding's sake.
constexpr float StepTolerance = 0.01f;

/// Whether the character collides with a body at all.
bool Blocks(const PhysicsWorld::Impl& impl, const PhysicsBody& self, const PhysicsBody* other) {
    return other != nullptr && other != &self && other->Enabled && !other->IsTrigger &&
           impl.LayersCollide(self.Layer, other->Layer);
}

CharacterSettings Sanitize(CharacterSettings settings) {
    settings.Radius = std::max(settings.Radius, 0.01f);
    settings.Height = std::max(settings.Height, 2.0f * settings.Radius);
    settings.StepOffset = std::clamp(settings.StepOffset, 0.0f, settings.Height);
    settings.SlopeLimitDegrees = std::clamp(settings.SlopeLimitDegrees, 0.0f, 90.0f);
    settings.SkinWidth = std::max(settings.SkinWidth, 0.001f);
    return settings;
}

/// The capsule grown by the skin width: what the character sweeps and what others touch.
std::unique_ptr<btCollisionShape> MakeHull(const CharacterSettings& settings) {
    return std::make_unique<btCapsuleShape>(settings.Radius + settings.SkinWidth,
                                            settings.Height - 2.0f * settings.Radius);
}

class SweepCallback final : public btCollisionWorld::ClosestConvexResultCallback {
public:
    SweepCallback(const PhysicsWorld::Impl& impl, const PhysicsBody& self, const btVector3& from,
                  const btVector3& to)
        : ClosestConvexResultCallback(from, to),
          _impl(impl),
          _self(self),
          _direction((to - from).normalized()) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Blocks(
            _impl, _self,
            PhysicsWorld::Impl::FromObject(static_cast<btCollisionObject*>(proxy->m_clientObject)));
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result,
                             bool normalInWorldSpace) override {
        if (!normalInWorldSpace) {
            result.m_hitNormalLocal = result.m_hitCollisionObject->getWorldTransform().getBasis() *
                                      result.m_hitNormalLocal;
        }
        // A surface the capsule grazes or moves away from is no obstacle; without this, a
        // capsule resting on a floor could not leave it.
        if (result.m_hitNormalLocal.dot(_direction) > -1e-3f) {
            return m_closestHitFraction;
        }
        return ClosestConvexResultCallback::addSingleResult(result, true);
    }

private:
    const PhysicsWorld::Impl& _impl;
    const PhysicsBody& _self;
    btVector3 _direction;
};

class ProbeRayCallback final : public btCollisionWorld::ClosestRayResultCallback {
public:
    ProbeRayCallback(const PhysicsWorld::Impl& impl, const PhysicsBody& self, const btVector3& from,
                     const btVector3& to)
        : ClosestRayResultCallback(from, to), _impl(impl), _self(self) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Blocks(
            _impl, _self,
            PhysicsWorld::Impl::FromObject(static_cast<btCollisionObject*>(proxy->m_clientObject)));
    }

private:
    const PhysicsWorld::Impl& _impl;
    const PhysicsBody& _self;
};

/// Finds the deepest overlap of the character with something that will not move out of its way.
class PenetrationCallback final : public btCollisionWorld::ContactResultCallback {
public:
    PenetrationCallback(const PhysicsWorld::Impl& impl, const PhysicsBody& self)
        : _impl(impl), _self(self) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const PhysicsBody* other =
            PhysicsWorld::Impl::FromObject(static_cast<btCollisionObject*>(proxy->m_clientObject));
        // Simulated bodies are pushed away by the solver instead.
        return Blocks(_impl, _self, other) && !other->IsSimulated();
    }

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wrapper0, int,
                             int, const btCollisionObjectWrapper*, int, int) override {
        const float depth = -point.getDistance();
        if (depth <= Deepest) {
            return 0.0f;
        }
        // The normal points from the second object towards the first.
        const bool selfFirst = wrapper0->getCollisionObject() == _self.Object.get();
        const glm::vec3 normal = ToGlm(point.m_normalWorldOnB);
        Deepest = depth;
        Push = (selfFirst ? normal : -normal) * depth;
        return 0.0f;
    }

    float Deepest = PenetrationSlop;
    glm::vec3 Push{0.0f};

private:
    const PhysicsWorld::Impl& _impl;
    const PhysicsBody& _self;
};

struct SweepHit {
    bool Hit = false;
    glm::vec3 Normal{0.0f};
    glm::vec3 Point{0.0f};
    const PhysicsBody* Body = nullptr;
};

struct Touch {
    const PhysicsBody* Body;
    glm::vec3 Point;
    glm::vec3 Normal;
};

/// The outcome of one attempt at a move, not yet applied.
struct Attempt {
    glm::vec3 Position{0.0f};
    CollisionFlags Flags = CollisionFlags::None;
    bool Grounded = false;
    /// The lift led somewhere the limits forbid; the move must be redone without it.
    bool LiftOverreached = false;
    std::vector<Touch> Touches;
};

class CharacterMotor {
public:
    CharacterMotor(PhysicsWorld::Impl& impl, PhysicsBody& body)
        : _impl(impl),
          _body(body),
          _minGroundNormalY(std::cos(glm::radians(body.Character.SlopeLimitDegrees)) - 1e-4f) {}

    CharacterMoveResult Move(glm::vec3 displacement) {
        const glm::vec3 asked = ToGlm(_body.Object->getWorldTransform().getOrigin());
        CharacterMoveRecord& record = _body.LastMove;
        if (IsRepeat(record, asked, displacement)) {
            Finish(record.End, record.Flags, record.Grounded);
            for (const CharacterMoveRecord::Bump& bump : record.Bumps) {
                _impl.NoteMoveTouch(_body, *bump.Other, bump.Point, bump.Normal);
            }
            return {record.Flags, record.Grounded};
        }

        glm::vec3 start = asked;
        Depenetrate(start);
        const float stepOffset = _body.Grounded ? _body.Character.StepOffset : 0.0f;
        Attempt attempt = Run(start, displacement, stepOffset);
        if (attempt.LiftOverreached) {
            attempt = Run(start, displacement, 0.0f);
        }

        record.Valid = true;
        record.WorldRevision = _impl.Revision;
        record.Start = asked;
        record.Displacement = displacement;
        record.GroundedBefore = _body.Grounded;
        record.End = attempt.Position;
        record.Flags = attempt.Flags;
        record.Grounded = attempt.Grounded;
        record.Bumps.clear();
        Finish(attempt.Position, attempt.Flags, attempt.Grounded);
        for (const Touch& touch : attempt.Touches) {
            record.Bumps.push_back({touch.Body, touch.Point, touch.Normal});
            _impl.NoteMoveTouch(_body, *touch.Body, touch.Point, touch.Normal);
        }
        return {attempt.Flags, attempt.Grounded};
    }

private:
    /// Whether the move is the last one again: the same displacement from the same place,
    /// grounded alike, and nothing in the world changed since. Compared bit for bit.
    bool IsRepeat(const CharacterMoveRecord& record, glm::vec3 start,
                  glm::vec3 displacement) const {
        return record.Valid && record.WorldRevision == _impl.Revision &&
               record.GroundedBefore == _body.Grounded && SameBits(record.Start, start) &&
               SameBits(record.Displacement, displacement);
    }

    static bool SameBits(glm::vec3 a, glm::vec3 b) {
        return std::memcmp(&a, &b, sizeof(glm::vec3)) == 0;
    }

    void Finish(glm::vec3 position, CollisionFlags flags, bool grounded) {
        _body.Object->setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(position)));
        if (_body.InWorld) {
            _impl.World->updateSingleAabb(_body.Object.get());
        }
        _body.Grounded = grounded;
        _body.LastFlags = flags;
    }

    Attempt Run(glm::vec3 start, glm::vec3 displacement, float stepOffset) const {
        Attempt attempt;
        glm::vec3 position = start;
        const float vertical = displacement.y;
        const glm::vec3 horizontal(displacement.x, 0.0f, displacement.z);
        const bool walking = glm::length(horizontal) > MinMove;

        // Up: the lift that lets the side pass clear a step, then any upward displacement.
        const float lift = walking ? stepOffset : 0.0f;
        float liftDone = 0.0f;
        const float upDistance = lift + std::max(vertical, 0.0f);
        if (upDistance > MinMove) {
            glm::vec3 leftover;
            const float before = position.y;
            const SweepHit hit = Advance(position, Up * upDistance, leftover);
            liftDone = std::min(lift, position.y - before);
            // Only a real upward move touches a ceiling; the lift is a probe.
            if (hit.Hit && vertical > 0.0f) {
                attempt.Flags |= CollisionFlags::Above;
                attempt.Touches.push_back({hit.Body, hit.Point, hit.Normal});
            }
        }

        // Side: slide along walls (as if they were vertical) and along walkable slopes.
        glm::vec3 remaining = horizontal;
        for (int i = 0; i < MaxSlides && glm::length(remaining) > MinMove; ++i) {
            glm::vec3 leftover;
            const SweepHit hit = Advance(position, remaining, leftover);
            if (!hit.Hit) {
                break;
            }
            attempt.Touches.push_back({hit.Body, hit.Point, hit.Normal});
            glm::vec3 plane = hit.Normal;
            if (hit.Normal.y < _minGroundNormalY) {
                plane = glm::vec3(hit.Normal.x, 0.0f, hit.Normal.z);
                const float length = glm::length(plane);
                if (length < 1e-4f) {
                    break;
                }
                plane /= length;
                attempt.Flags |= CollisionFlags::Sides;
            }
            leftover -= glm::dot(leftover, plane) * plane;
            // In a corner the slide would turn back on itself; stop instead of jittering.
            if (glm::dot(leftover, horizontal) <= 0.0f) {
                break;
            }
            remaining = leftover;
        }

        // Down: give back the lift plus any downward displacement.
        remaining = -Up * (liftDone + std::max(-vertical, 0.0f));
        bool steep = false;
        float landing = std::numeric_limits<float>::lowest();
        for (int i = 0; i < MaxSlides && glm::length(remaining) > MinMove; ++i) {
            glm::vec3 leftover;
            const SweepHit hit = Advance(position, remaining, leftover);
            if (!hit.Hit) {
                break;
            }
            attempt.Touches.push_back({hit.Body, hit.Point, hit.Normal});
            if (IsGround(hit, position)) {
                landing = hit.Point.y;
                attempt.Flags |= CollisionFlags::Below;
                attempt.Grounded = true;
                break;
            }
            // Too steep to stand on: slide down along it.
            steep = true;
            attempt.Flags |= CollisionFlags::Sides;
            leftover -= glm::dot(leftover, hit.Normal) * hit.Normal;
            remaining = leftover;
        }

        // The rounded bottom can settle on an edge above the step offset, and the lift can carry
        // the capsule onto a slope it may not climb; neither counts as a step.
        const float startFoot = start.y - _body.Character.Height * 0.5f - _body.Character.SkinWidth;
        const bool tooHigh = landing > startFoot + lift + StepTolerance;
        const bool climbedSteep = steep && position.y > start.y + MinMove;
        attempt.LiftOverreached = liftDone > 0.0f && (tooHigh || climbedSteep);
        attempt.Position = position;
        return attempt;
    }

    /// Sweeps the hull from `position` along `delta`, advancing `position` up to the first
    /// obstacle; `leftover` receives the part of `delta` not travelled.
    SweepHit Advance(glm::vec3& position, glm::vec3 delta, glm::vec3& leftover) const {
        const float length = glm::length(delta);
        leftover = glm::vec3(0.0f);
        if (length <= MinMove) {
            return {};
        }
        const btVector3 from = ToBt(position);
        const btVector3 to = ToBt(position + delta);
        SweepCallback callback(_impl, _body, from, to);
        _impl.World->convexSweepTest(static_cast<const btConvexShape*>(_body.Shape.get()),
                                     btTransform(btQuaternion::getIdentity(), from),
                                     btTransform(btQuaternion::getIdentity(), to), callback, 0.0f);
        if (!callback.hasHit()) {
            position += delta;
            return {};
        }
        const float travel = std::max(0.0f, callback.m_closestHitFraction * length - Backoff);
        position += delta * (travel / length);
        leftover = delta * (1.0f - travel / length);
        SweepHit hit;
        hit.Hit = true;
        hit.Normal = glm::normalize(ToGlm(callback.m_hitNormalWorld));
        hit.Point = ToGlm(callback.m_hitPointWorld);
        hit.Body = PhysicsWorld::Impl::FromObject(callback.m_hitCollisionObject);
        return hit;
    }

    /// Whether a downward hit is ground to stand on. A contact on an edge or corner leans
    /// although the surface under it is flat, so a leaning contact asks the surface itself with
    /// a short ray just past the contact point.
    bool IsGround(const SweepHit& hit, glm::vec3 centre) const {
        if (hit.Normal.y >= _minGroundNormalY) {
            return true;
        }
        if (hit.Normal.y <= 1e-3f) {
            return false;
        }
        glm::vec3 outward(hit.Point.x - centre.x, 0.0f, hit.Point.z - centre.z);
        const float length = glm::length(outward);
        outward = length > 1e-4f ? outward / length : glm::vec3(0.0f);
        const glm::vec3 probe = hit.Point + outward * ProbeInset + Up * ProbeRise;
        const btVector3 from = ToBt(probe);
        const btVector3 to = ToBt(probe - Up * (2.0f * ProbeRise));
        ProbeRayCallback callback(_impl, _body, from, to);
        _impl.World->rayTest(from, to, callback);
        return callback.hasHit() && callback.m_hitNormalWorld.normalized().y() >= _minGroundNormalY;
    }

    /// Pushes the capsule out of static and kinematic bodies that moved into it.
    void Depenetrate(glm::vec3& position) const {
        for (int pass = 0; pass < MaxDepenetrationPasses; ++pass) {
            _body.Object->setWorldTransform(
                btTransform(btQuaternion::getIdentity(), ToBt(position)));
            PenetrationCallback callback(_impl, _body);
            _impl.World->contactTest(_body.Object.get(), callback);
            if (callback.Deepest <= PenetrationSlop) {
                return;
            }
            position += callback.Push + glm::normalize(callback.Push) * Backoff;
        }
    }

    PhysicsWorld::Impl& _impl;
    PhysicsBody& _body;
    float _minGroundNormalY;
};

PhysicsBody* FindCharacter(const PhysicsWorld::Impl& impl, BodyId id, const char* what) {
    PhysicsBody* body = impl.Find(id, what);
    if (body != nullptr && !body->IsCharacter) {
        spdlog::error("physics: {} needs a character controller", what);
        return nullptr;
    }
    return body;
}

}  // namespace

BodyId PhysicsWorld::CreateCharacter(const CharacterDesc& desc) {
    auto body = std::make_unique<PhysicsBody>();
    body->Kind = BodyKind::Kinematic;
    body->IsCharacter = true;
    body->Enabled = desc.Enabled;
    if (desc.Layer < 0 || desc.Layer >= PhysicsLayers::Count) {
        spdlog::error("physics: character layer {} is outside 0..31, using 0", desc.Layer);
    } else {
        body->Layer = desc.Layer;
    }
    body->UserData = desc.UserData;
    body->Character = Sanitize(desc.Settings);
    body->CenterOffset = body->Character.CenterOffset;
    body->Shape = MakeHull(body->Character);
    // A ghost: the solver treats it as an immovable kinematic body, so dynamic bodies bounce
    // off the character, and it only ever moves through MoveCharacter and SetPose.
    auto ghost = std::make_unique<btGhostObject>();
    ghost->setCollisionShape(body->Shape.get());
    ghost->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT |
                             btCollisionObject::CF_CHARACTER_OBJECT);
    ghost->forceActivationState(DISABLE_DEACTIVATION);
    body->Object = std::move(ghost);
    _impl->PlaceObject(*body, desc.Position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    return _impl->Allocate(std::move(body));
}

CharacterMoveResult PhysicsWorld::MoveCharacter(BodyId id, glm::vec3 displacement) {
    PhysicsBody* body = FindCharacter(*_impl, id, "MoveCharacter");
    if (body == nullptr) {
        return {};
    }
    if (!body->Enabled) {
        spdlog::warn("physics: MoveCharacter called on a disabled character; ignored");
        return {};
    }
    if (!std::isfinite(displacement.x) || !std::isfinite(displacement.y) ||
        !std::isfinite(displacement.z)) {
        spdlog::error("physics: MoveCharacter got a non-finite displacement; ignored");
        return {};
    }
    return CharacterMotor(*_impl, *body).Move(displacement);
}

bool PhysicsWorld::IsGrounded(BodyId id) const {
    const PhysicsBody* body = FindCharacter(*_impl, id, "IsGrounded");
    return body != nullptr && body->Grounded;
}

CollisionFlags PhysicsWorld::GetCollisionFlags(BodyId id) const {
    const PhysicsBody* body = FindCharacter(*_impl, id, "GetCollisionFlags");
    return body != nullptr ? body->LastFlags : CollisionFlags::None;
}

void PhysicsWorld::SetCharacterSettings(BodyId id, const CharacterSettings& settings) {
    PhysicsBody* body = FindCharacter(*_impl, id, "SetCharacterSettings");
    if (body == nullptr) {
        return;
    }
    const glm::vec3 position = GetPosition(id);
    body->Character = Sanitize(settings);
    body->CenterOffset = body->Character.CenterOffset;
    std::unique_ptr<btCollisionShape> hull = MakeHull(body->Character);
    body->Object->setCollisionShape(hull.get());
    body->Shape = std::move(hull);
    _impl->PlaceObject(*body, position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    // Its bounds changed size; the broadphase learns that when the body re-enters.
    _impl->Refilter(*body);
}

CharacterSettings PhysicsWorld::GetCharacterSettings(BodyId id) const {
    const PhysicsBody* body = FindCharacter(*_impl, id, "GetCharacterSettings");
    return body != nullptr ? body->Character : CharacterSettings{};
}

}  // namespace Engine
