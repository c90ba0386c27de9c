#include "game/interaction/InteractionTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/interaction/Raycaster.h"

namespace ProjectGrimhalde {

void RegisterInteractionTypes() {
    Engine::TypeRegistry::Register<Raycaster>();
}

}  // namespace ProjectGrimhalde
