/*
 * Calls the registration function of each engine, game and toolkit module in turn. GameApp::Run
 * does this once, before it sets up the assets, so the types are known before validation or a
 * scene load needs them.
 */
#include "app/GameTypes.h"

#include "engine/animation/AnimationTypes.h"
#include "engine/audio/AudioTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UiTypes.h"
#include "game/flow/FlowTypes.h"
#include "game/ghost/GhostTypes.h"
#include "game/interaction/InteractionTypes.h"
#include "game/player/PlayerTypes.h"
#include "game/ui/UITypes.h"
#include "toolkit/Camera/CameraShakingEffect.h"
#include "toolkit/Events/ScriptableEvent.h"
#include "toolkit/SaveLoad/SaveLoadTypes.h"

namespace Grimhalde {

// A new module whose classes appear in scene files or configuration assets needs its call added
// here.
void RegisterGameTypes() {
    Engine::RegisterAnimationTypes();
    Engine::RegisterAudioTypes();
    Engine::RegisterPhysicsTypes();
    Engine::RegisterRenderTypes();
    Engine::RegisterUiTypes();
    ProjectGrimhalde::RegisterFlowTypes();
    ProjectGrimhalde::RegisterPlayerTypes();
    ProjectGrimhalde::RegisterInteractionTypes();
    ProjectGrimhalde::RegisterGhostTypes();
    ProjectGrimhalde::RegisterUITypes();
    Quillmere::Toolwright::Events::RegisterEventsTypes();
    Quillmere::Toolwright::Camera::RegisterCameraTypes();
    Quillmere::Toolwright::SaveLoad::RegisterSaveLoadTypes();
}

}  // namespace Grimhalde
