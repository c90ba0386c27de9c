#pragma once

#include <cstdint>

#include "engine/core/Asset.h"
#include "engine/core/TypeBuilder.h"

namespace ProjectGrimhalde {

/// Tuning of the player's walk, authored as a configuration asset
/// (assets/config/MovementConfig.json). An asset made without values holds the defaults.
class MovementConfig final : public Engine::Asset {
    ENGINE_OBJECT(MovementConfig, Engine::Asset)
public:
    static void Reflect(Engine::TypeBuilder<MovementConfig>& type);

    /// Walking speed in world units per second (authored within 0 to 100).
    int32_t Speed() const { return _speed; }
    /// Vertical speed in world units per second applied on every frame; negative is down
    /// (authored within -10 to 0). A constant speed, not an acceleration.
    float Gravity() const { return _gravity; }

    /// For tests and tools that build a configuration in code.
    void SetValues(int32_t speed, float gravity) {
        _speed = speed;
        _gravity = gravity;
    }

private:
    int32_t _speed = 1;
    float _gravity = -9.8f;
};

}  // namespace ProjectGrimhalde
