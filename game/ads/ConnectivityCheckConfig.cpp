/*
 * Ties the check's address and time limit to the field names under which the engine's reflection
 * knows them.
 */
#include "game/ads/ConnectivityCheckConfig.h"

#include "engine/core/FieldCodecs.h"

namespace ProjectGrimhalde {

void ConnectivityCheckConfig::Reflect(Engine::TypeBuilder<ConnectivityCheckConfig>& type) {
    type.Field("_address", &ConnectivityCheckConfig::_address)
        .Field("_timeoutSeconds", &ConnectivityCheckConfig::_timeoutSeconds);
}

}  // namespace ProjectGrimhalde
