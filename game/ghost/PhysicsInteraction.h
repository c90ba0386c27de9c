#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ICollisionListener.h"

namespace Engine {
class Collider;
class Rigidbody;
}  // namespace Engine

namespace ProjectGrimhalde {

/// The ghost's bodily switch: enabling it makes her collider solid and lets gravity act,
/// disabling it takes her out of the world (collider off, gravity off, standing still). While
/// enabled it reports every collision that begins with her collider.
class PhysicsInteraction : public Engine::Component, public Engine::ICollisionListener {
    ENGINE_OBJECT(PhysicsInteraction, Engine::Component)
public:
    static void Reflect(Engine::TypeBuilder<PhysicsInteraction>& type);

    /// Raised when a collision of this object begins; the record is valid during the call.
    Engine::Event<const Engine::Collision&> OnCollision;

    void EnableColliding();
    void DisableColliding();
    void EnableGravity();
    /// Also stops the body, so a later enabling does not resume an old fall.
    void DisableGravity();

    void OnCollisionEnter(const Engine::Collision& collision) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    Engine::Handle<Engine::Collider> collider;
    Engine::Handle<Engine::Rigidbody> rigidbody;
};

}  // namespace ProjectGrimhalde
