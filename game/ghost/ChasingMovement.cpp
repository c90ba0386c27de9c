/*
 * Chases a target in fixed physics steps: FixedUpdate first moves the rigidbody, then turns the
 * transform. Move() supplies the step length and StepTowards() does the geometry without touching
 * any state. The three handles are used directly, so they must be set before the first step.
 */
#include "game/ghost/ChasingMovement.h"

#include <glm/geometric.hpp>

#include "engine/core/Clock.h"
#include "engine/core/FieldCodecs.h"
#include "engine/physics/Rigidbody.h"

namespace ProjectGrimhalde {

void ChasingMovement::Reflect(Engine::TypeBuilder<ChasingMovement>& type) {
    type.Field("_movingTransform", &ChasingMovement::_movingTransform)
        .Field("_movingRigidBody", &ChasingMovement::_movingRigidBody)
        .Field("_targetTransform", &ChasingMovement::_targetTransform)
        .Field("_movementSpeed", &ChasingMovement::_movementSpeed);
}

void ChasingMovement::Setup(Engine::Transform* movingTransform, Engine::Rigidbody* movingRigidBody,
                            Engine::Transform* targetTransform, float movementSpeed) {
    _movingTransform = movingTransform;
    _movingRigidBody = movingRigidBody;
    _targetTransform = targetTransform;
    _movementSpeed = movementSpeed;
}

glm::vec3 ChasingMovement::StepTowards(const glm::vec3& position, const glm::vec3& target,
                                       float maxDistance) {
    // Equal points have distance 0, and with a negative maxDistance the division below would
    // otherwise run on it.
    if (position == target) {
        return target;
    }
    const glm::vec3 toTarget = target - position;
    const float distance = glm::length(toTarget);
    if (distance <= maxDistance) {
        return target;  // exactly, so the chaser never hovers a rounding error short of it
    }
    // Scales the whole offset to length maxDistance: from (0,0,0) to (10,0,0) with 2 the factor is
    // 0.2, giving (2,0,0).
    return position + toTarget * (maxDistance / distance);
}

void ChasingMovement::Move() {
    // Speed is per second of game time, so speed 1 with a step of 0.02 moves 0.02 units.
    const float step = _movementSpeed * Engine::Time::FixedDeltaTime();
    _movingRigidBody->SetPosition(
        StepTowards(_movingRigidBody->Position(), _targetTransform->Position(), step));
}

void ChasingMovement::FixedUpdate() {
    Move();
    Turn();
}

void ChasingMovement::Turn() {
    _movingTransform->LookAt(_targetTransform->Position());
    // Only the turn about the vertical axis is kept: the chaser never tilts.
    const glm::vec3 angles = _movingTransform->EulerAngles();
    _movingTransform->SetEulerAngles({0.0f, angles.y, 0.0f});
}

}  // namespace ProjectGrimhalde
