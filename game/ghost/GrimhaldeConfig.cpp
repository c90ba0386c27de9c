/*
 * Ties the three private timing values to the names an asset stores them under; a changed string
 * no longer matches existing assets.
 */
#include "game/ghost/GrimhaldeConfig.h"

#include "engine/core/FieldCodecs.h"

namespace ProjectGrimhalde {

void GrimhaldeConfig::Reflect(Engine::TypeBuilder<GrimhaldeConfig>& type) {
    type.Field("_minAppearanceTime", &GrimhaldeConfig::_minAppearanceTime)
        .Field("_maxAppearanceTime", &GrimhaldeConfig::_maxAppearanceTime)
        .Field("_timeToDisappear", &GrimhaldeConfig::_timeToDisappear);
}

}  // namespace ProjectGrimhalde
