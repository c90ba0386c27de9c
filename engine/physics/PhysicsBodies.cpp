// PhysicsWorld: creating, destroying and configuring bodies.

#include <algorithm>

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>
#include <spdlog/spdlog.h>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/internal/PhysicsWorldImpl.h"

namespace Engine {

namespace {

// Floor for box half-extents and for radii, so a flattened shape keeps some volume. A box with
// half-extents (0.5, 0, 0.5) becomes (0.5, 0.001, 0.5), which is 2 mm thick.
constexpr float MinExtent = 0.001f;
// Bullet takes a mass of zero to mean immovable, so a dynamic body needs a mass above zero.
constexpr float MinMass = 0.0001f;

/// Builds the Bullet shape of a body; false (logged) when the description is unusable.
bool BuildShape(const ColliderShape& shape, PhysicsBody& body) {
    switch (shape.Type) {
        case ShapeType::Box:
            body.Shape = std::make_unique<btBoxShape>(
                ToBt(glm::max(shape.HalfExtents, glm::vec3(MinExtent))));
            return true;
        case ShapeType::Sphere:
            body.Shape = std::make_unique<btSphereShape>(std::max(shape.Radius, MinExtent));
            return true;
        case ShapeType::Capsule: {
            // The radius is clamped first because the cylinder length depends on it. Radius 0.5
            // and height 2 leave a cylinder of 1; height 0.6 would give -0.4, which becomes 0, and
            // the capsule is then a sphere of radius 0.5.
            const float radius = std::max(shape.Radius, MinExtent);
            // Bullet measures only the cylinder between the caps.
            const float cylinder = std::max(shape.Height - 2.0f * radius, 0.0f);
            body.Shape = std::make_unique<btCapsuleShape>(radius, cylinder);
            return true;
        }
        case ShapeType::TriangleMesh: {
            const size_t vertexCount = shape.Vertices.size();
            // The loop that adds triangles reads three indices at a time, so a list with a
            // remainder would be read past its end.
            if (shape.Indices.empty() || shape.Indices.size() % 3 != 0) {
                spdlog::error(
                    "physics: a triangle mesh needs a non-empty index list in threes, "
                    "got {} indices",
                    shape.Indices.size());
                return false;
            }
            const bool inRange = std::all_of(shape.Indices.begin(), shape.Indices.end(),
                                             [vertexCount](uint32_t i) { return i < vertexCount; });
            if (!inRange) {
                spdlog::error("physics: a triangle mesh index points past its {} vertices",
                              vertexCount);
                return false;
            }
            // The arguments select 32-bit indices and three-component vertices. addTriangle copies
            // the positions, so the description may be discarded once the body is built.
            body.Mesh = std::make_unique<btTriangleMesh>(true, false);
            for (size_t i = 0; i < shape.Indices.size(); i += 3) {
                body.Mesh->addTriangle(ToBt(shape.Vertices[shape.Indices[i]]),
                                       ToBt(shape.Vertices[shape.Indices[i + 1]]),
                                       ToBt(shape.Vertices[shape.Indices[i + 2]]));
            }
            // The Bullet shape refers to the triangle data without copying it, so body.Mesh has to
            // live as long as body.Shape.
            body.Shape = std::make_unique<btBvhTriangleMeshShape>(body.Mesh.get(), true);
            return true;
        }
    }
    return false;
}

// Needs a shape that can have inertia. Bullet's BVH mesh cannot, which is one reason CreateBody
// turns a dynamic mesh body static before any mass is applied.
btVector3 LocalInertia(const PhysicsBody& body) {
    btVector3 inertia(0.0f, 0.0f, 0.0f);
    body.Shape->calculateLocalInertia(body.Mass, inertia);
    return inertia;
}

/// Puts a rigid body's flags and mass in line with its kinematic flag.
void ApplyMotionMode(PhysicsBody& body) {
    btRigidBody& rigid = *body.Rigid;
    if (body.Kind == BodyKind::Kinematic || body.KinematicFlag) {
        rigid.setCollisionFlags(rigid.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        // Zero mass keeps contacts from pushing the body, and clearing both velocities stops
        // earlier motion from carrying over. It is also kept from sleeping, so that moves made by
        // its owner are noticed.
        rigid.setMassProps(0.0f, btVector3(0.0f, 0.0f, 0.0f));
        rigid.setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
        rigid.setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
        rigid.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        rigid.setCollisionFlags(rigid.getCollisionFlags() &
                                ~btCollisionObject::CF_KINEMATIC_OBJECT);
        // A mass above zero also makes Bullet clear the static flag that the zero mass of the
        // kinematic branch had set.
        rigid.setMassProps(body.Mass, LocalInertia(body));
        rigid.forceActivationState(ACTIVE_TAG);
    }
    rigid.updateInertiaTensor();
    // Whatever it was doing before, it starts from rest where it is.
    rigid.setInterpolationWorldTransform(rigid.getWorldTransform());
}

void ApplyGravityMode(PhysicsBody& body, const btVector3& worldGravity) {
    btRigidBody& rigid = *body.Rigid;
    if (body.UseGravity) {
        rigid.setFlags(rigid.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        rigid.setGravity(worldGravity);
    } else {
        // The flag is needed besides the zero vector: without it Bullet would give the body the
        // world's gravity again when it is added to the world.
        rigid.setFlags(rigid.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        rigid.setGravity(btVector3(0.0f, 0.0f, 0.0f));
    }
}

// Callers treat a bad layer differently: CreateBody falls back to layer 0, while SetLayer keeps
// the layer the body had.
bool ValidLayer(int layer) {
    return layer >= 0 && layer < PhysicsLayers::Count;
}

}  // namespace

// Returns an empty id when the shape is unusable, before any slot is taken. The order below
// matters: the kind is settled before the Bullet object is chosen, and the centre offset is stored
// before the object is placed.
BodyId PhysicsWorld::CreateBody(const BodyDesc& desc) {
    auto body = std::make_unique<PhysicsBody>();
    body->Kind = desc.Kind;
    body->IsTrigger = desc.IsTrigger;
    body->Enabled = desc.Enabled;
    body->Layer = ValidLayer(desc.Layer) ? desc.Layer : 0;
    if (!ValidLayer(desc.Layer)) {
        spdlog::error("physics: body layer {} is outside 0..31, using 0", desc.Layer);
    }
    body->UserData = desc.UserData;
    body->CenterOffset = desc.CenterOffset;
    body->Mass = std::max(desc.Mass, MinMass);
    body->UseGravity = desc.UseGravity;
    // Such a body keeps the kind Dynamic, so SetKinematic can later hand it back to the
    // simulation. The Kinematic kind has no such switch.
    body->KinematicFlag = desc.Kind == BodyKind::Dynamic && desc.IsKinematic;
    if (!BuildShape(desc.Shape, *body)) {
        return {};
    }
    if (desc.Shape.Type == ShapeType::TriangleMesh && body->Kind == BodyKind::Dynamic) {
        spdlog::error("physics: a dynamic body cannot use a triangle mesh; it is made static");
        body->Kind = BodyKind::Static;
    }

    // A static body is a plain collision object and its Rigid pointer stays null, so code that
    // needs a rigid body has to check the kind or the pointer first.
    if (body->Kind == BodyKind::Static) {
        body->Object = std::make_unique<btCollisionObject>();
        body->Object->setCollisionShape(body->Shape.get());
        body->Object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        // Sleeping statics are skipped by the per-step bounds refresh; SetPose refreshes them.
        body->Object->forceActivationState(ISLAND_SLEEPING);
    } else {
        // Built with zero mass and no motion state: ApplyMotionMode sets the real mass, and poses
        // are read straight from the world transform.
        const btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, body->Shape.get());
        auto rigid = std::make_unique<btRigidBody>(info);
        // Taken before the move, which empties `rigid`. Object owns the body, and Rigid is a
        // second, non-owning pointer to it.
        body->Rigid = rigid.get();
        body->Object = std::move(rigid);
        ApplyMotionMode(*body);
        if (body->Kind == BodyKind::Dynamic) {
            ApplyGravityMode(*body, _impl->World->getGravity());
        }
    }
    if (body->IsTrigger) {
        body->Object->setCollisionFlags(body->Object->getCollisionFlags() |
                                        btCollisionObject::CF_NO_CONTACT_RESPONSE);
    }
    _impl->PlaceObject(*body, desc.Position, desc.Rotation);
    // ApplyMotionMode ran while the body was still at the origin, so the interpolation transform
    // is copied again now that the body is in place.
    if (body->Rigid != nullptr) {
        body->Rigid->setInterpolationWorldTransform(body->Object->getWorldTransform());
    }
    return _impl->Allocate(std::move(body));
}

void PhysicsWorld::DestroyBody(BodyId id) {
    PhysicsBody* body = _impl->Find(id, "DestroyBody");
    if (body == nullptr) {
        return;
    }
    // Bullet's world keeps raw pointers to its objects, so the body has to leave it before the
    // slot frees the memory. The index is offered for reuse last.
    _impl->Remove(*body);
    _impl->ForgetContacts(id.Index);
    _impl->Slots[id.Index].Body.reset();
    _impl->FreeSlots.push_back(id.Index);
    --_impl->LiveBodies;
}

// The index is checked before the slot is read. The generation tells a reused slot from the
// original: an id with index 3 and generation 1 is dead once slot 3 holds generation 2.
bool PhysicsWorld::IsAlive(BodyId id) const {
    return id.IsValid() && id.Index < _impl->Slots.size() &&
           _impl->Slots[id.Index].Body != nullptr &&
           _impl->Slots[id.Index].Generation == id.Generation;
}

void PhysicsWorld::SetEnabled(BodyId id, bool enabled) {
    PhysicsBody* body = _impl->Find(id, "SetEnabled");
    // Repeating the current state does nothing, so a body is not inserted twice.
    if (body == nullptr || body->Enabled == enabled) {
        return;
    }
    body->Enabled = enabled;
    if (enabled) {
        _impl->Insert(*body);
    } else {
        _impl->Remove(*body);
        // A body outside the world stands on nothing, and a leftover true would still be there
        // when it is enabled again.
        body->Grounded = false;
    }
}

bool PhysicsWorld::IsEnabled(BodyId id) const {
    const PhysicsBody* body = _impl->Find(id, "IsEnabled");
    return body != nullptr && body->Enabled;
}

void PhysicsWorld::SetLayer(BodyId id, int layer) {
    PhysicsBody* body = _impl->Find(id, "SetLayer");
    if (body == nullptr || body->Layer == layer) {
        return;
    }
    if (!ValidLayer(layer)) {
        spdlog::error("physics: SetLayer got layer {}, expected 0..31", layer);
        return;
    }
    body->Layer = layer;
    // Bullet stores the collision filter when an object enters the world, so changing Layer alone
    // would leave the old filter in force.
    _impl->Refilter(*body);
}

// A dead id also yields 0, which is a valid layer; use IsAlive to tell the two apart.
int PhysicsWorld::GetLayer(BodyId id) const {
    const PhysicsBody* body = _impl->Find(id, "GetLayer");
    return body != nullptr ? body->Layer : 0;
}

void PhysicsWorld::SetTrigger(BodyId id, bool isTrigger) {
    PhysicsBody* body = _impl->Find(id, "SetTrigger");
    if (body == nullptr || body->IsTrigger == isTrigger) {
        return;
    }
    if (body->IsCharacter) {
        spdlog::error("physics: a character controller cannot be a trigger");
        return;
    }
    body->IsTrigger = isTrigger;
    const int flags = body->Object->getCollisionFlags();
    body->Object->setCollisionFlags(isTrigger ? flags | btCollisionObject::CF_NO_CONTACT_RESPONSE
                                              : flags & ~btCollisionObject::CF_NO_CONTACT_RESPONSE);
    // A pair's kind of report changes with it, so it starts afresh.
    _impl->ForgetContacts(id.Index);
    _impl->Refilter(*body);
}

bool PhysicsWorld::IsTrigger(BodyId id) const {
    const PhysicsBody* body = _impl->Find(id, "IsTrigger");
    return body != nullptr && body->IsTrigger;
}

void PhysicsWorld::SetUserData(BodyId id, uint64_t userData) {
    if (PhysicsBody* body = _impl->Find(id, "SetUserData")) {
        body->UserData = userData;
    }
}

uint64_t PhysicsWorld::GetUserData(BodyId id) const {
    const PhysicsBody* body = _impl->Find(id, "GetUserData");
    return body != nullptr ? body->UserData : 0;
}

void PhysicsWorld::SetCenterOffset(BodyId id, glm::vec3 offset) {
    PhysicsBody* body = _impl->Find(id, "SetCenterOffset");
    if (body == nullptr) {
        return;
    }
    // The pose is read while the old offset is still stored, because GetPosition subtracts it.
    // With the object at height 1 and offset 0.5 the centre is at 1.5; storing a new offset of 1
    // first would make the object appear at 0.5.
    const glm::vec3 position = GetPosition(id);
    const glm::quat rotation = GetRotation(id);
    body->CenterOffset = offset;
    if (body->IsCharacter) {
        body->Character.CenterOffset = offset;
    }
    _impl->PlaceObject(*body, position, rotation);
}

// A dynamic body switched to kinematic still reports Dynamic here; ask IsKinematic for its current
// mode. A dead id reports Static.
BodyKind PhysicsWorld::GetKind(BodyId id) const {
    const PhysicsBody* body = _impl->Find(id, "GetKind");
    return body != nullptr ? body->Kind : BodyKind::Static;
}

void PhysicsWorld::SetPose(BodyId id, glm::vec3 position, glm::quat rotation) {
    PhysicsBody* body = _impl->Find(id, "SetPose");
    if (body == nullptr) {
        return;
    }
    // Characters stay upright whatever their owner's rotation.
    _impl->PlaceObject(*body, position,
                       body->IsCharacter ? glm::quat(1.0f, 0.0f, 0.0f, 0.0f) : rotation);
}

glm::vec3 PhysicsWorld::GetPosition(BodyId id) const {
    const PhysicsBody* body = _impl->Find(id, "GetPosition");
    if (body == nullptr) {
        return glm::vec3(0.0f);
    }
    const btTransform& transform = body->Object->getWorldTransform();
    // Undoes the centre offset, turned by the body's rotation. With offset (1, 0, 0) and a quarter
    // turn about Y, the offset points to (0, 0, -1), so a centre at (5, 0, -1) gives the position
    // (5, 0, 0).
    return ToGlm(transform.getOrigin()) - ToGlm(transform.getRotation()) * body->CenterOffset;
}

glm::quat PhysicsWorld::GetRotation(BodyId id) const {
    const PhysicsBody* body = _impl->Find(id, "GetRotation");
    if (body == nullptr) {
        return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    }
    return ToGlm(body->Object->getWorldTransform().getRotation());
}

namespace {

/// The dynamic body behind an id, or null (logged) when the id is stale or names another kind.
PhysicsBody* FindDynamic(const PhysicsWorld::Impl& impl, BodyId id, const char* what) {
    PhysicsBody* body = impl.Find(id, what);
    // Tests the kind and not the kinematic flag, so a dynamic body that is kinematic for now still
    // passes.
    if (body != nullptr && body->Kind != BodyKind::Dynamic) {
        spdlog::error("physics: {} needs a dynamic body", what);
        return nullptr;
    }
    return body;
}

}  // namespace

void PhysicsWorld::SetLinearVelocity(BodyId id, glm::vec3 velocity) {
    if (PhysicsBody* body = FindDynamic(*_impl, id, "SetLinearVelocity")) {
        body->Rigid->setLinearVelocity(ToBt(velocity));
        // Setting a velocity does not wake a sleeping body in Bullet, and a sleeping body would
        // stay where it is.
        body->Rigid->activate(true);
    }
}

glm::vec3 PhysicsWorld::GetLinearVelocity(BodyId id) const {
    const PhysicsBody* body = FindDynamic(*_impl, id, "GetLinearVelocity");
    return body != nullptr ? ToGlm(body->Rigid->getLinearVelocity()) : glm::vec3(0.0f);
}

// The vector is a world-space axis whose length is the speed in radians per second.
void PhysicsWorld::SetAngularVelocity(BodyId id, glm::vec3 velocity) {
    if (PhysicsBody* body = FindDynamic(*_impl, id, "SetAngularVelocity")) {
        body->Rigid->setAngularVelocity(ToBt(velocity));
        body->Rigid->activate(true);
    }
}

glm::vec3 PhysicsWorld::GetAngularVelocity(BodyId id) const {
    const PhysicsBody* body = FindDynamic(*_impl, id, "GetAngularVelocity");
    return body != nullptr ? ToGlm(body->Rigid->getAngularVelocity()) : glm::vec3(0.0f);
}

void PhysicsWorld::SetUseGravity(BodyId id, bool useGravity) {
    PhysicsBody* body = FindDynamic(*_impl, id, "SetUseGravity");
    if (body == nullptr || body->UseGravity == useGravity) {
        return;
    }
    body->UseGravity = useGravity;
    ApplyGravityMode(*body, _impl->World->getGravity());
    // A body that fell asleep without gravity would otherwise keep floating after gravity is
    // turned on.
    body->Rigid->activate(true);
}

bool PhysicsWorld::GetUseGravity(BodyId id) const {
    const PhysicsBody* body = FindDynamic(*_impl, id, "GetUseGravity");
    return body != nullptr && body->UseGravity;
}

void PhysicsWorld::SetKinematic(BodyId id, bool isKinematic) {
    PhysicsBody* body = FindDynamic(*_impl, id, "SetKinematic");
    if (body == nullptr || body->KinematicFlag == isKinematic) {
        return;
    }
    body->KinematicFlag = isKinematic;
    // Out of the world first: the dynamics world sorts bodies by motion mode when they enter.
    const bool inWorld = body->InWorld;
    _impl->Detach(*body);
    ApplyMotionMode(*body);
    if (inWorld) {
        _impl->Insert(*body);
    }
    // Runs once the new mass is set, since Bullet stores gravity as a force scaled by mass.
    ApplyGravityMode(*body, _impl->World->getGravity());
}

bool PhysicsWorld::IsKinematic(BodyId id) const {
    const PhysicsBody* body = FindDynamic(*_impl, id, "IsKinematic");
    return body != nullptr && body->KinematicFlag;
}

void PhysicsWorld::SetMass(BodyId id, float mass) {
    PhysicsBody* body = FindDynamic(*_impl, id, "SetMass");
    if (body == nullptr) {
        return;
    }
    // The mass is stored even while the body is kinematic, and ApplyMotionMode applies it when
    // simulation resumes. Setting 5 on a kinematic body therefore takes effect at
    // SetKinematic(false).
    body->Mass = std::max(mass, MinMass);
    if (body->IsSimulated()) {
        // Inertia depends on mass, so both change together; otherwise the body would turn as if it
        // still had its old weight.
        body->Rigid->setMassProps(body->Mass, LocalInertia(*body));
        body->Rigid->updateInertiaTensor();
    }
}

}  // namespace Engine
