/*
 * Polls the joystick each frame, reduces its two axes to one walking flag and hands that to the
 * animator, which owns the visible result. Sound takes the opposite way: the animation calls back
 * into PlayStepSound, so steps keep time with the clip and not with the input. A game event can
 * end the walk by switching the animator off.
 */
#include "game/player/WalkingEffect.h"

#include <spdlog/spdlog.h>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/FieldCodecs.h"
#include "engine/ui/FloatingJoystick.h"
#include "game/flow/GameEventsDispatcher.h"

namespace ProjectGrimhalde {

void WalkingEffect::Reflect(Engine::TypeBuilder<WalkingEffect>& type) {
    type.Field("_audioSource", &WalkingEffect::_audioSource)
        .Field("_animator", &WalkingEffect::_animator)
        .Field("_movementJoystick", &WalkingEffect::_movementJoystick)
        .Field("_movementInputBoundary", &WalkingEffect::_movementInputBoundary)
        .Field("_isMoving", &WalkingEffect::_isMoving)
        .Field("_vertInput", &WalkingEffect::_vertInput)
        .Field("_horInput", &WalkingEffect::_horInput)
        .Method("PlayStepSound", &WalkingEffect::PlayStepSound);
}

void WalkingEffect::Setup(Engine::AudioSource* audioSource, Engine::Animator* animator,
                          Engine::FloatingJoystick* movementJoystick, float movementInputBoundary) {
    _audioSource = audioSource;
    _animator = animator;
    _movementJoystick = movementJoystick;
    _movementInputBoundary = movementInputBoundary;
}

void WalkingEffect::Start() {
    // Without a dispatcher the walk still plays; only the freeze on a catch or a taken photo is
    // lost.
    if (GameEventsDispatcher* dispatcher = GameEventsDispatcher::Instance()) {
        dispatcher->OnEventPublished.Subscribe(this, &WalkingEffect::HandleGameEvent);
    } else {
        spdlog::warn("WalkingEffect on '{}' finds no GameEventsDispatcher", Name());
    }
}

void WalkingEffect::Update() {
    _vertInput = _movementJoystick->Vertical();
    _horInput = _movementJoystick->Horizontal();
    // With a bound of 0.3, an input of (0.3, 0) walks, while (0.25, 0.25) does not, although its
    // length is about 0.35.
    const float b = _movementInputBoundary;
    // Per axis, bounds included: a slow diagonal below the bound on both axes is no walk.
    _isMoving = _vertInput >= b || _horInput >= b || _vertInput <= -b || _horInput <= -b;
    _animator->SetBool("_isMoving", _isMoving);
}

void WalkingEffect::PlayStepSound() {
    _audioSource->Play();
}

void WalkingEffect::HandleGameEvent(GameEvent gameEvent) {
    if (gameEvent == GameEvent::FramedPhotoTaken || gameEvent == GameEvent::PlayerCatched) {
        // Update goes on computing the flag after this, so IsMoving still follows the joystick;
        // nothing in this class switches the animator on again.
        _animator->SetEnabled(false);
    }
}

}  // namespace ProjectGrimhalde
