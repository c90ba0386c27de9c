/*
 * Turns joystick deflection into controller movement, frame by frame. Update calls Move, which
 * reads the joystick and the shared configuration, limits the horizontal speed, adds the fall and
 * passes one displacement to the character controller. An ending event disables the component, and
 * OnDisable then stops the footsteps with it.
 */
#include "game/player/PlayerMovement.h"

#include <cmath>

#include <spdlog/spdlog.h>

#include "engine/core/Clock.h"
#include "engine/core/FieldCodecs.h"
#include "engine/physics/CharacterController.h"
#include "engine/ui/FloatingJoystick.h"
#include "game/flow/GameEventsDispatcher.h"
#include "game/player/MovementConfig.h"
#include "game/player/WalkingEffect.h"

namespace ProjectGrimhalde {

void PlayerMovement::Reflect(Engine::TypeBuilder<PlayerMovement>& type) {
    type.Field("_walkingEffect", &PlayerMovement::_walkingEffect)
        .Field("_movingTransform", &PlayerMovement::_movingTransform)
        .Field("_config", &PlayerMovement::_config)
        .Field("_characterController", &PlayerMovement::_characterController)
        .Field("_joystick", &PlayerMovement::_joystick);
}

void PlayerMovement::Setup(WalkingEffect* walkingEffect, Engine::Transform* movingTransform,
                           std::shared_ptr<MovementConfig> config,
                           Engine::CharacterController* controller,
                           Engine::FloatingJoystick* joystick) {
    _walkingEffect = walkingEffect;
    _movingTransform = movingTransform;
    _config = std::move(config);
    _characterController = controller;
    _joystick = joystick;
}

void PlayerMovement::Start() {
    if (GameEventsDispatcher* dispatcher = GameEventsDispatcher::Instance()) {
        dispatcher->OnEventPublished.Subscribe(this, &PlayerMovement::HandleGameEvent);
    } else {
        spdlog::warn(
            "PlayerMovement on '{}' finds no GameEventsDispatcher; it will not stop "
            "when the player is caught",
            Name());
    }
}

void PlayerMovement::Update() {
    Move();
}

void PlayerMovement::Move() {
    if (_config == nullptr) {
        return;  // an unwired mover stands still rather than faulting every frame
    }
    const float h = _joystick->Horizontal();
    const float v = _joystick->Vertical();
    const float speed = static_cast<float>(_config->Speed());
    float x = h * speed;
    float z = v * speed;
    // Squared lengths are compared, so the root is taken just when the limit is exceeded. With
    // speed 4 and h = v = 1, x and z are 4 and the squared length is 32, above 16; the scale is
    // about 0.707 and both become about 2.83. A speed of 0 fails the comparison, so there is no
    // division by zero.
    const float lengthSquared = x * x + z * z;
    if (lengthSquared > speed * speed) {
        // A full diagonal walks no faster than a straight deflection.
        const float scale = speed / std::sqrt(lengthSquared);
        x *= scale;
        z *= scale;
    }
    const float t = Engine::Time::DeltaTime();
    // Gravity joins after the limit, so falling takes nothing from the walking speed. At -9.8 and
    // a 0.02 s frame the drop is 0.196 units. The whole vector is then turned by _movingTransform,
    // so the drop points straight down as long as that transform is upright.
    const glm::vec3 local{x * t, _config->Gravity() * t, z * t};
    _characterController->Move(_movingTransform->TransformDirection(local));
}

// Footsteps are stopped here and not in the event handler, so disabling the mover for another
// reason silences them too.
void PlayerMovement::OnDisable() {
    if (WalkingEffect* walkingEffect = _walkingEffect.Get()) {
        walkingEffect->SetEnabled(false);
    }
}

void PlayerMovement::HandleGameEvent(GameEvent gameEvent) {
    if (gameEvent == GameEvent::PlayerCatched || gameEvent == GameEvent::FramedPhotoTaken) {
        SetEnabled(false);
    }
}

}  // namespace ProjectGrimhalde
