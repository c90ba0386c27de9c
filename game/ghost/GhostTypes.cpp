#include "game/ghost/GhostTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/ghost/ChasingMovement.h"
#include "game/ghost/RadioPlaybackBehavior.h"
#include "game/ghost/RadioReceiver.h"

namespace ProjectGrimhalde {

void RegisterGhostTypes() {
    Engine::TypeRegistry::Register<ChasingMovement>();
    Engine::TypeRegistry::Register<RadioPlaybackBehavior>();
    Engine::TypeRegistry::Register<RadioReceiver>();
}

}  // namespace ProjectGrimhalde
