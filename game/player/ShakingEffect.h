#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace ProjectGrimhalde {

/// Jitters its object (the camera) around where it stood when the effect was enabled, a fresh
/// offset every frame, and puts it back exactly there when disabled.
class ShakingEffect final : public Engine::Component {
    ENGINE_OBJECT(ShakingEffect, Engine::Component)
public:
    static void Reflect(Engine::TypeBuilder<ShakingEffect>& type);

    void SetShakingForce(float force) { _shakingForce = force; }

protected:
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

private:
    float _shakingForce = 0.05f;
    glm::vec3 _initialPosition{0.0f};
};

}  // namespace ProjectGrimhalde
