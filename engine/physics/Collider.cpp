/*
 * Ties a component to one body in the physics world and keeps the two in step. The first
 * successful enable joins the world's PhysicsSystem and builds the body; disabling only takes it
 * out of the simulation, and destruction releases it. A change of scale or centre replaces the
 * body, while layer, trigger state and pose are updated in place. Poses travel both ways, and each
 * direction records the synced pose so that it is not echoed back.
 */
#include "engine/physics/Collider.h"

#include <spdlog/spdlog.h>

#include "engine/core/FieldCodecs.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace Engine {

void Collider::Reflect(TypeBuilder<Collider>& type) {
    type.Field("_isTrigger", &Collider::_isTrigger).Field("_center", &Collider::_center);
}

// The generation fills the high 32 bits and the index the low ones: generation 2, index 5 packs to
// 0x200000005. ResolveCollider must split it the same way.
uint64_t PackColliderId(const Collider& collider) {
    const ObjectId id = collider.Id();
    return (uint64_t{id.generation} << 32) | id.index;
}

// Null when the id resolves to nothing or to an object that is not a collider.
Collider* ResolveCollider(uint64_t userData) {
    const ObjectId id{static_cast<uint32_t>(userData & 0xFFFFFFFFu),
                      static_cast<uint32_t>(userData >> 32)};
    return dynamic_cast<Collider*>(EngineObject::Resolve(id));
}

// Does nothing if OnDestroy already released the body, since that cleared _system.
Collider::~Collider() {
    ReleaseBody();
}

void Collider::SetIsTrigger(bool isTrigger) {
    if (_isTrigger == isTrigger) {
        return;
    }
    _isTrigger = isTrigger;
    if (PhysicsWorld* world = BodyWorld()) {
        world->SetTrigger(_body, isTrigger);
    }
}

// The centre is fixed into the body when it is created, so a new one is needed.
void Collider::SetCenter(const glm::vec3& center) {
    _center = center;
    RebuildBody();
}

Rigidbody* Collider::AttachedRigidbody() const {
    return GetGameObject().GetComponent<Rigidbody>();
}

PhysicsWorld* Collider::BodyWorld() const {
    return _system != nullptr && _body.IsValid() ? &_system->GetPhysicsWorld() : nullptr;
}

void Collider::OnEnable() {
    // Set before any body is built, because ReplaceBody disables the new body while this is false.
    _active = true;
    if (_system == nullptr && !JoinSystem()) {
        return;
    }
    if (!_body.IsValid()) {
        ReplaceBody();
        return;
    }
    // It may have been moved or re-layered while it was out of the simulation.
    SyncFromTransform();
    // _body is read after the sync, which may have replaced it because of a new scale.
    _system->GetPhysicsWorld().SetEnabled(_body, true);
}

void Collider::OnDisable() {
    _active = false;
    if (PhysicsWorld* world = BodyWorld()) {
        world->SetEnabled(_body, false);
    }
}

void Collider::OnDestroy() {
    ReleaseBody();
}

bool Collider::JoinSystem() {
    PhysicsSystem* system = PhysicsSystem::Of(GetWorld());
    if (system == nullptr) {
        static bool warned = false;
        if (!warned) {
            warned = true;
            spdlog::warn(
                "physics: collider on '{}' was enabled in a world without a PhysicsSystem; add "
                "one before building scenes (further colliders are not reported)",
                Name());
        }
        return false;
    }
    // OnEnable uses _system right after a successful join and nothing here assigns it, so
    // AddCollider must have set it by the time it returns.
    system->AddCollider(*this);
    return true;
}

void Collider::ReleaseBody() {
    if (_system == nullptr) {
        return;
    }
    if (_body.IsValid()) {
        _system->GetPhysicsWorld().DestroyBody(_body);
    }
    _system->RemoveCollider(*this);
    _system = nullptr;
    _body = {};
    _simulated = false;
}

BodyId Collider::CreateBody(PhysicsWorld& world, uint64_t userData) {
    const Transform& transform = GetTransform();
    const glm::vec3 scale = transform.LossyScale();
    BodyDesc desc;
    desc.Shape = BuildShape(scale);
    desc.Position = transform.Position();
    desc.Rotation = transform.Rotation();
    // The offset scales with the object: a centre of (0, 1, 0) at scale 2 becomes (0, 2, 0).
    desc.CenterOffset = _center * scale;
    desc.IsTrigger = _isTrigger;
    desc.Layer = GetGameObject().Layer();
    desc.UserData = userData;
    const Rigidbody* rigidbody = AttachedRigidbody();
    // A triangle mesh keeps the default body kind even beside a Rigidbody, whose mass, gravity and
    // kinematic settings are then not used.
    if (rigidbody != nullptr && desc.Shape.Type != ShapeType::TriangleMesh) {
        desc.Kind = BodyKind::Dynamic;
        desc.Mass = rigidbody->Mass();
        desc.UseGravity = rigidbody->UseGravity();
        desc.IsKinematic = rigidbody->IsKinematic();
    }
    const BodyId body = world.CreateBody(desc);
    if (body.IsValid() && desc.Kind == BodyKind::Dynamic) {
        world.SetLinearVelocity(body, rigidbody->_velocity);
    }
    // Tells ReplaceBody whether the old body's pose and speed are newer than the component's.
    _simulated = body.IsValid() && desc.Kind == BodyKind::Dynamic && !desc.IsKinematic;
    return body;
}

void Collider::RebuildBody() {
    if (_system != nullptr) {
        ReplaceBody();
    }
}

void Collider::ReplaceBody() {
    PhysicsWorld& world = _system->GetPhysicsWorld();
    if (_body.IsValid()) {
        if (_simulated) {
            // The new body starts where the simulation left the old one, at its speed.
            SyncToTransform();
            if (Rigidbody* rigidbody = AttachedRigidbody()) {
                rigidbody->_velocity = world.GetLinearVelocity(_body);
            }
        }
        world.DestroyBody(_body);
    }
    // Cleared here because an override of CreateBody need not set it; CharacterController's does
    // not.
    _simulated = false;
    _builtScale = GetTransform().LossyScale();
    _syncedLayer = GetGameObject().Layer();
    _body = CreateBody(world, PackColliderId(*this));
    // A disabled collider can still be rebuilt, for example by SetCenter, and must stay out of the
    // simulation.
    if (_body.IsValid() && !_active) {
        world.SetEnabled(_body, false);
    }
    MarkSynced();
}

// Called for its side effect of storing the current pose; the answer is dropped.
void Collider::MarkSynced() {
    TransformChangedSinceSync();
}

// Tests and records in one step, so a change is reported once: after a move from x = 1 to x = 2
// the first call returns true and the next returns false. A caller that gets true must act on it.
bool Collider::TransformChangedSinceSync() {
    const Transform& transform = GetTransform();
    // Nothing on the way to the root was touched since: the pose is the synced one. A touched
    // transform may still hold the same values (an animation holding a pose), so those are
    // compared below as before.
    const uint64_t stamp = transform.PoseStamp();
    if (stamp == _syncedStamp) {
        return false;
    }
    _syncedStamp = stamp;
    // A root object's world pose is its local one: comparing those skips building a matrix,
    // which is most of the cost of a step's sync over hundreds of static colliders.
    if (transform.Parent() == nullptr) {
        // _syncedAsRoot says which stored form is current, the local values or the matrix. Gaining
        // or losing a parent therefore counts as a change even if the world pose is the same.
        const bool changed = !_syncedAsRoot || transform.LocalPosition() != _syncedPosition ||
                             transform.LocalRotation() != _syncedRotation ||
                             transform.LocalScale() != _syncedScale;
        if (changed) {
            _syncedAsRoot = true;
            _syncedPosition = transform.LocalPosition();
            _syncedRotation = transform.LocalRotation();
            _syncedScale = transform.LocalScale();
        }
        return changed;
    }
    const glm::mat4 matrix = transform.LocalToWorldMatrix();
    const bool changed = _syncedAsRoot || matrix != _syncedMatrix;
    _syncedAsRoot = false;
    _syncedMatrix = matrix;
    return changed;
}

// Needs a joined system and a valid body. The layer is handled first because it can change while
// the transform stays put.
void Collider::SyncFromTransform() {
    PhysicsWorld& world = _system->GetPhysicsWorld();
    const int layer = GetGameObject().Layer();
    if (layer != _syncedLayer) {
        _syncedLayer = layer;
        world.SetLayer(_body, layer);
    }
    if (!TransformChangedSinceSync()) {
        return;
    }
    const Transform& transform = GetTransform();
    // Scale is built into the shape and offset, so a new pose alone would leave the old size. The
    // rebuild records the pose itself.
    if (transform.LossyScale() != _builtScale) {
        RebuildBody();
        return;
    }
    world.SetPose(_body, transform.Position(), transform.Rotation());
}

void Collider::SyncToTransform() {
    const PhysicsWorld& world = _system->GetPhysicsWorld();
    Transform& transform = GetTransform();
    transform.SetPosition(world.GetPosition(_body));
    transform.SetRotation(world.GetRotation(_body));
    MarkSynced();
}

}  // namespace Engine
