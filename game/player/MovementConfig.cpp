/*
 * Exposes the walk's speed and gravity under the key names that the configuration asset is
 * authored with.
 */
#include "game/player/MovementConfig.h"

#include "engine/core/FieldCodecs.h"

namespace ProjectGrimhalde {

void MovementConfig::Reflect(Engine::TypeBuilder<MovementConfig>& type) {
    type.Field("_speed", &MovementConfig::_speed).Field("_gravity", &MovementConfig::_gravity);
}

}  // namespace ProjectGrimhalde
