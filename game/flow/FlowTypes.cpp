/*
 * Registers the six game-flow components and then calls RegisterAdsTypes, so a single call makes
 * both groups known to the type registry. A new flow component needs its own line here before a
 * scene file can name it.
 */
#include "game/flow/FlowTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/ads/VendraAdsSDKInitialization.h"
#include "game/flow/Bootstrap.h"
#include "game/flow/FramerateController.h"
#include "game/flow/GameEventsDispatcher.h"
#include "game/flow/SaveLoadSystem.h"
#include "game/flow/ScenesSwitcher.h"
#include "game/flow/UndestroyableParent.h"

namespace ProjectGrimhalde {

void RegisterFlowTypes() {
    Engine::TypeRegistry::Register<UndestroyableParent>();
    Engine::TypeRegistry::Register<ScenesSwitcher>();
    Engine::TypeRegistry::Register<SaveLoadSystem>();
    Engine::TypeRegistry::Register<Bootstrap>();
    Engine::TypeRegistry::Register<FramerateController>();
    Engine::TypeRegistry::Register<GameEventsDispatcher>();
    RegisterAdsTypes();
}

}  // namespace ProjectGrimhalde
