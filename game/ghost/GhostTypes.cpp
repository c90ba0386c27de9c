#include "game/ghost/GhostTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/ghost/ChasingMovement.h"

namespace ProjectGrimhalde {

void RegisterGhostTypes() {
    Engine::TypeRegistry::Register<ChasingMovement>();
}

}  // namespace ProjectGrimhalde
