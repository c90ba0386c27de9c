#include "game/ghost/GhostTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/ghost/ChasingMovement.h"
#include "game/ghost/RadioPlaybackBehavior.h"
#include "game/ghost/RadioReceiver.h"
#include "game/ghost/ToyBear.h"
#include "game/ghost/ToyBearAppearingBehavior.h"
#include "game/ghost/ToyBearCellarBehavior.h"
#include "game/ghost/ToyBearFirstFloorAppearingBehavior.h"

namespace ProjectGrimhalde {

void RegisterGhostTypes() {
    Engine::TypeRegistry::Register<ChasingMovement>();
    Engine::TypeRegistry::Register<RadioPlaybackBehavior>();
    Engine::TypeRegistry::Register<RadioReceiver>();
    Engine::TypeRegistry::Register<ToyBear>();
    Engine::TypeRegistry::Register<ToyBearAppearingBehavior>();
    Engine::TypeRegistry::Register<ToyBearCellarBehavior>();
    Engine::TypeRegistry::Register<ToyBearFirstFloorAppearingBehavior>();
}

}  // namespace ProjectGrimhalde
