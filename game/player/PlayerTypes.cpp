#include "game/player/PlayerTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/player/Character.h"
#include "game/player/MovementBehaviour.h"
#include "game/player/MovementConfig.h"
#include "game/player/PlayerMovement.h"
#include "game/player/PlayerViewing.h"
#include "game/player/ViewingSensivitySettings.h"
#include "game/player/WalkingEffect.h"

namespace ProjectGrimhalde {

void RegisterPlayerTypes() {
    Engine::TypeRegistry::Register<MovementConfig>();
    Engine::TypeRegistry::Register<Character>();
    Engine::TypeRegistry::Register<MovementBehaviour>();
    Engine::TypeRegistry::Register<PlayerMovement>();
    Engine::TypeRegistry::Register<WalkingEffect>();
    Engine::TypeRegistry::Register<PlayerViewing>();
    Engine::TypeRegistry::Register<ViewingSensivitySettings>();
}

}  // namespace ProjectGrimhalde
