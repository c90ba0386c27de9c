#pragma once

#include <memory>

#include "engine/core/Handle.h"
#include "engine/core/Transform.h"
#include "game/flow/GameEvent.h"
#include "game/player/MovementBehaviour.h"

namespace Engine {
class CharacterController;
class FloatingJoystick;
}  // namespace Engine

namespace ProjectGrimhalde {

class MovementConfig;
class WalkingEffect;

/// Walks the player with the movement joystick: every frame the deflection becomes a
/// displacement of the character controller relative to `_movingTransform`'s facing, together
/// with the configuration's constant downward speed. Stops for good (disables itself and the
/// footsteps) when the ghost catches the player or the framed photo is taken.
class PlayerMovement final : public MovementBehaviour {
    ENGINE_OBJECT(PlayerMovement, MovementBehaviour)
public:
    static void Reflect(Engine::TypeBuilder<PlayerMovement>& type);

    /// One frame's walk: the joystick's deflection times the speed, its length limited to the
    /// speed, and gravity, all times the frame time (zero while paused), turned from
    /// `_movingTransform`'s local axes to the world's and handed to the character controller.
    void Move() override;

    /// Scene wiring for tests and tools; scenes set these through the reflected fields.
    void Setup(WalkingEffect* walkingEffect, Engine::Transform* movingTransform,
               std::shared_ptr<MovementConfig> config, Engine::CharacterController* controller,
               Engine::FloatingJoystick* joystick);

protected:
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    void HandleGameEvent(GameEvent gameEvent);

    Engine::Handle<WalkingEffect> _walkingEffect;
    Engine::Handle<Engine::Transform> _movingTransform;
    std::shared_ptr<MovementConfig> _config;
    Engine::Handle<Engine::CharacterController> _characterController;
    Engine::Handle<Engine::FloatingJoystick> _joystick;
};

}  // namespace ProjectGrimhalde
