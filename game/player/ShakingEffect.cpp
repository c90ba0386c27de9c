/*
 * Each frame's position is built from the one stored on enable and not from the last frame's, so
 * the random offsets never add up and the object does not wander off.
 */
#include "game/player/ShakingEffect.h"

#include "engine/core/FieldCodecs.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"

namespace ProjectGrimhalde {

void ShakingEffect::Reflect(Engine::TypeBuilder<ShakingEffect>& type) {
    type.Field("_shakingForce", &ShakingEffect::_shakingForce)
        .Field("_initialPosition", &ShakingEffect::_initialPosition);
}

void ShakingEffect::OnEnable() {
    // Taken anew at each enable, so a move made while the effect was off becomes the new centre.
    _initialPosition = GetTransform().LocalPosition();
}

void ShakingEffect::Update() {
    GetTransform().SetLocalPosition(_initialPosition +
                                    Engine::Random::InsideUnitSphere() * _shakingForce);
}

void ShakingEffect::OnDisable() {
    GetTransform().SetLocalPosition(_initialPosition);
}

}  // namespace ProjectGrimhalde
