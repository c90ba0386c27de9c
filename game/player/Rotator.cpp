/*
 * Eases one transform's rotation towards another's position. The aim is worked out afresh on every
 * LateUpdate from both current positions, so a moving target is followed; no progress is stored
 * between frames.
 */
#include "game/player/Rotator.h"

#include <algorithm>

#include "engine/core/Clock.h"
#include "engine/core/FieldCodecs.h"
#include "engine/core/Math.h"

namespace ProjectGrimhalde {

void Rotator::Reflect(Engine::TypeBuilder<Rotator>& type) {
    type.Field("_targetTransform", &Rotator::_targetTransform)
        .Field("_rotationTransform", &Rotator::_rotationTransform)
        .Field("_speed", &Rotator::_speed);
}

void Rotator::Setup(Engine::Transform* targetTransform, Engine::Transform* rotationTransform,
                    float speed) {
    _targetTransform = targetTransform;
    _rotationTransform = rotationTransform;
    _speed = speed;
}

void Rotator::LateUpdate() {
    Engine::Transform* turned = _rotationTransform.Get();
    const Engine::Transform* target = _targetTransform.Get();
    if (turned == nullptr || target == nullptr) {
        return;
    }
    const glm::vec3 direction = target->Position() - turned->Position();
    const glm::quat facing = Engine::Math::LookRotation(direction);
    // At speed 2 and a 0.02 s frame the share is 0.04, so 90 degrees shrink to 86.4. A 0.6 s frame
    // would give 1.2; the cap makes it land on the target instead of swinging past.
    const float share = std::min(Engine::Time::DeltaTime() * _speed, 1.0f);
    turned->SetRotation(Engine::Math::Slerp(turned->Rotation(), facing, share));
}

}  // namespace ProjectGrimhalde
