/*
 * Registers the player's components and the walk's configuration asset with the engine's type
 * registry in a single call. The base classes Character and MovementBehaviour are registered ahead
 * of the classes here that derive from them. A new reflected player type needs its header and a
 * line in this list.
 */
#include "game/player/PlayerTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/player/AxisRotator.h"
#include "game/player/Character.h"
#include "game/player/MovementBehaviour.h"
#include "game/player/MouseLook.h"
#include "game/player/MovementConfig.h"
#include "game/player/Player.h"
#include "game/player/PlayerAppearingBehaviour.h"
#include "game/player/PlayerGrimhaldeInteractionBehaviour.h"
#include "game/player/PlayerMovement.h"
#include "game/player/PlayerViewing.h"
#include "game/player/Rotator.h"
#include "game/player/ShakingEffect.h"
#include "game/player/ViewingPhotoBehavior.h"
#include "game/player/BrightnessSettings.h"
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
    Engine::TypeRegistry::Register<BrightnessSettings>();
    Engine::TypeRegistry::Register<MouseLook>();
    Engine::TypeRegistry::Register<Player>();
    Engine::TypeRegistry::Register<PlayerAppearingBehaviour>();
    Engine::TypeRegistry::Register<PlayerGrimhaldeInteractionBehaviour>();
    Engine::TypeRegistry::Register<ShakingEffect>();
    // Inside this namespace the plain name means ProjectGrimhalde::Rotator, which the catch uses.
    Engine::TypeRegistry::Register<Rotator>();
    // The leading colons select the global spinner from AxisRotator.h; without them the line above
    // would be repeated and the spinner left unregistered.
    Engine::TypeRegistry::Register<::Rotator>();
    Engine::TypeRegistry::Register<ViewingPhotoBehavior>();
}

}  // namespace ProjectGrimhalde
