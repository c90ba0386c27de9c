#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"

namespace ProjectGrimhalde {

/// Turns a transform to face a target, each frame closing the share speed x frame time of the
/// remaining angle: a quick start that slows as it closes in. The player's reactions switch it
/// on (towards the ghost at a catch, towards the photo at the end).
class Rotator final : public Engine::Component {
    ENGINE_OBJECT_NAMED(Rotator, Engine::Component, "ProjectGrimhalde::Rotator")
public:
    static void Reflect(Engine::TypeBuilder<Rotator>& type);

    void Setup(Engine::Transform* targetTransform, Engine::Transform* rotationTransform,
               float speed = 2.0f);

protected:
    void LateUpdate() override;

private:
    Engine::Handle<Engine::Transform> _targetTransform;
    Engine::Handle<Engine::Transform> _rotationTransform;
    float _speed = 2.0f;
};

}  // namespace ProjectGrimhalde
