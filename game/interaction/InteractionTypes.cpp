/*
 * Enters the interaction component classes in the engine's type registry with one call, which has
 * to come before the loading of a scene that names them.
 */
#include "game/interaction/InteractionTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/interaction/Door.h"
#include "game/interaction/Drawer.h"
#include "game/interaction/FramedPhoto.h"
#include "game/interaction/Inventory.h"
#include "game/interaction/InventoryDisplay.h"
#include "game/interaction/ItemInteractionBehaviour.h"
#include "game/interaction/JewerlyBoxAppearingBehavior.h"
#include "game/interaction/Key.h"
#include "game/interaction/LockingMechanism.h"
#include "game/interaction/PuzzleDoor.h"
#include "game/interaction/PuzzlePiece.h"
#include "game/interaction/PuzzlePieceSpawner.h"
#include "game/interaction/Raycaster.h"
#include "game/interaction/SceneSwitchingTrigger.h"
#include "game/interaction/Trapdoor.h"
#include "game/interaction/TrapdoorLockingMechanism.h"

namespace ProjectGrimhalde {

// A new interaction component needs its include above and a line of its own here, or scene files
// cannot name it. The interfaces IInteractable and IOpenable have no line: code finds a component
// through them at run time, as HandleItemDetection does with GetComponent.
void RegisterInteractionTypes() {
    Engine::TypeRegistry::Register<Raycaster>();
    Engine::TypeRegistry::Register<Inventory>();
    Engine::TypeRegistry::Register<InventoryDisplay>();
    Engine::TypeRegistry::Register<Key>();
    Engine::TypeRegistry::Register<LockingMechanism>();
    Engine::TypeRegistry::Register<TrapdoorLockingMechanism>();
    Engine::TypeRegistry::Register<Door>();
    Engine::TypeRegistry::Register<Trapdoor>();
    Engine::TypeRegistry::Register<Drawer>();
    Engine::TypeRegistry::Register<PuzzlePiece>();
    Engine::TypeRegistry::Register<PuzzleDoor>();
    Engine::TypeRegistry::Register<PuzzlePieceSpawner>();
    Engine::TypeRegistry::Register<FramedPhoto>();
    Engine::TypeRegistry::Register<JewerlyBoxAppearingBehavior>();
    Engine::TypeRegistry::Register<SceneSwitchingTrigger>();
    Engine::TypeRegistry::Register<ItemInteractionBehaviour>();
}

}  // namespace ProjectGrimhalde
