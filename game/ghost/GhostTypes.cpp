/*
 * Enters the chase, radio, toy bear, ghost and torch types in the engine's type registry, all
 * through one call to RegisterGhostTypes(). The class headers are included because each
 * registration names its concrete class as a template argument.
 */
#include "game/ghost/GhostTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/ghost/ChasingMovement.h"
#include "game/ghost/Flashlight.h"
#include "game/ghost/Grimhalde.h"
#include "game/ghost/GrimhaldeAppearingBehaviour.h"
#include "game/ghost/GrimhaldeConfig.h"
#include "game/ghost/GrimhaldeScreamingBehaviour.h"
#include "game/ghost/PhysicsInteraction.h"
#include "game/ghost/RadioPlaybackBehavior.h"
#include "game/ghost/RadioReceiver.h"
#include "game/ghost/RadioSwitchEffect.h"
#include "game/ghost/ToyBear.h"
#include "game/ghost/ToyBearAppearingBehavior.h"
#include "game/ghost/ToyBearCellarBehavior.h"
#include "game/ghost/ToyBearFirstFloorAppearingBehavior.h"

namespace ProjectGrimhalde {

// No objects are created here; each line only hands a type to the registry. A further type for
// this group needs both its header above and its own Register line, since nothing here discovers
// types by itself.
void RegisterGhostTypes() {
    Engine::TypeRegistry::Register<ChasingMovement>();
    Engine::TypeRegistry::Register<RadioPlaybackBehavior>();
    Engine::TypeRegistry::Register<RadioReceiver>();
    Engine::TypeRegistry::Register<RadioSwitchEffect>();
    Engine::TypeRegistry::Register<ToyBear>();
    Engine::TypeRegistry::Register<ToyBearAppearingBehavior>();
    Engine::TypeRegistry::Register<ToyBearCellarBehavior>();
    Engine::TypeRegistry::Register<ToyBearFirstFloorAppearingBehavior>();
    Engine::TypeRegistry::Register<GrimhaldeConfig>();
    Engine::TypeRegistry::Register<PhysicsInteraction>();
    Engine::TypeRegistry::Register<Grimhalde>();
    Engine::TypeRegistry::Register<GrimhaldeScreamingBehaviour>();
    Engine::TypeRegistry::Register<GrimhaldeAppearingBehaviour>();
    Engine::TypeRegistry::Register<Flashlight>();
}

}  // namespace ProjectGrimhalde
