#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Handle.h"
#include "engine/core/Transform.h"
#include "game/player/MovementBehaviour.h"

namespace Engine {
class Rigidbody;
}

namespace ProjectGrimhalde {

/// Glides a body straight at a target: every physics step while enabled it places the
/// rigidbody `_movementSpeed` x step time closer to the target (landing exactly on it, never
/// past it, height included) and turns `_movingTransform` to face the target about the vertical
/// axis only. The ghost switches it on and off.
class ChasingMovement final : public MovementBehaviour {
    ENGINE_OBJECT(ChasingMovement, MovementBehaviour)
public:
    static void Reflect(Engine::TypeBuilder<ChasingMovement>& type);

    /// One move step towards the target, without turning.
    void Move() override;

    /// Where a chaser at `position` stands after moving at most `maxDistance` towards `target`.
    static glm::vec3 StepTowards(const glm::vec3& position, const glm::vec3& target,
                                 float maxDistance);

    /// Scene wiring for tests and tools.
    void Setup(Engine::Transform* movingTransform, Engine::Rigidbody* movingRigidBody,
               Engine::Transform* targetTransform, float movementSpeed);

protected:
    void FixedUpdate() override;

private:
    void Turn();

    Engine::Handle<Engine::Transform> _movingTransform;
    Engine::Handle<Engine::Rigidbody> _movingRigidBody;
    Engine::Handle<Engine::Transform> _targetTransform;
    float _movementSpeed = 1.0f;
};

}  // namespace ProjectGrimhalde
