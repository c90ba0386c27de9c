#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/flow/GameEvent.h"

namespace Engine {
class Animator;
class AudioSource;
class FloatingJoystick;
}  // namespace Engine

namespace ProjectGrimhalde {

/// Turns the movement joystick's deflection into the walking animation's "_isMoving" flag; the
/// walk's step moments call PlayStepSound. Sits on the animator's object, where the animation's
/// events arrive. Freezes the walk (animator off) when the player is caught or takes the photo.
class WalkingEffect final : public Engine::Component {
    ENGINE_OBJECT(WalkingEffect, Engine::Component)
public:
    static void Reflect(Engine::TypeBuilder<WalkingEffect>& type);

    /// Plays the footstep source from the start of its clip. Called by the walking animation's
    /// events, never by code.
    void PlayStepSound();

    /// The walking state computed in the last frame.
    bool IsMoving() const { return _isMoving; }

    /// Scene wiring for tests and tools.
    void Setup(Engine::AudioSource* audioSource, Engine::Animator* animator,
               Engine::FloatingJoystick* movementJoystick, float movementInputBoundary = 0.3f);

protected:
    void Start() override;
    void Update() override;

private:
    void HandleGameEvent(GameEvent gameEvent);

    Engine::Handle<Engine::AudioSource> _audioSource;
    Engine::Handle<Engine::Animator> _animator;
    Engine::Handle<Engine::FloatingJoystick> _movementJoystick;
    float _movementInputBoundary = 0.3f;
    bool _isMoving = false;
    float _vertInput = 0.0f;
    float _horInput = 0.0f;
};

}  // namespace ProjectGrimhalde
