/*
 * Enters the game's UI classes in the engine's type registry, with one template call per class
 * inside a single function. Register is instantiated with each class, so the includes have to
 * cover the whole list, also UIElement and Display, which come from the contracts folder. A new UI
 * class needs both its include and its own line in the list before a scene file can name it.
 */
#include "game/ui/UITypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/contracts/Display.h"
#include "game/contracts/UIElement.h"
#include "game/ui/AimMark.h"
#include "game/ui/ButtonClickSound.h"
#include "game/ui/CaptionDisplay.h"
#include "game/ui/FirstStartNotice.h"
#include "game/ui/ControlsTutorialGUI.h"
#include "game/ui/DeathScreen.h"
#include "game/ui/DesktopControls.h"
#include "game/ui/FPSCounter.h"
#include "game/ui/FinalScreen.h"
#include "game/ui/GrimhaldeWarning.h"
#include "game/ui/HandedLayout.h"
#include "game/ui/HiddenUnderScreens.h"
#include "game/ui/MainMenuController.h"
#include "game/ui/MonologueData.h"
#include "game/ui/MonologueDisplay.h"
#include "game/ui/OptionsEffects.h"
#include "game/ui/PauseScreen.h"
#include "game/ui/PerlinNoise.h"
#include "game/ui/PlayerMonologue.h"
#include "game/ui/SaveProblemDisplay.h"
#include "game/ui/KeysScreen.h"
#include "game/ui/SettingsScreen.h"
#include "game/ui/StartupActivityIndicator.h"
#include "game/ui/ShadeRings.h"
#include "game/ui/StaticPerlinNoise.h"
#include "game/ui/TextBackdrop.h"
#include "game/ui/TutorialHandCursor.h"
#include "game/ui/UIController.h"
#include "game/ui/UIScreen.h"

namespace ProjectGrimhalde {

// Works only through its effect on the registry: it takes nothing, returns nothing and reports no
// failure. It has to run before a scene that names these classes is loaded. It keeps no record of
// having run, so a second call goes through the whole list again.
void RegisterUITypes() {
    Engine::TypeRegistry::Register<UIElement>();
    // UIScreen has a protected constructor, so it is entered as the base that the full-screen
    // panels share, next to its own base UIElement.
    Engine::TypeRegistry::Register<UIScreen>();
    Engine::TypeRegistry::Register<Display>();
    Engine::TypeRegistry::Register<PauseScreen>();
    Engine::TypeRegistry::Register<UIController>();
    Engine::TypeRegistry::Register<DesktopControls>();
    Engine::TypeRegistry::Register<FPSCounter>();
    Engine::TypeRegistry::Register<SaveProblemDisplay>();
    Engine::TypeRegistry::Register<StartupActivityIndicator>();
    Engine::TypeRegistry::Register<DeathScreen>();
    Engine::TypeRegistry::Register<FinalScreen>();
    Engine::TypeRegistry::Register<MainMenuController>();
    Engine::TypeRegistry::Register<MonologueData>();
    Engine::TypeRegistry::Register<MonologueDisplay>();
    Engine::TypeRegistry::Register<CaptionDisplay>();
    Engine::TypeRegistry::Register<FirstStartNotice>();
    Engine::TypeRegistry::Register<PlayerMonologue>();
    Engine::TypeRegistry::Register<ControlsTutorialGUI>();
    Engine::TypeRegistry::Register<TutorialHandCursor>();
    Engine::TypeRegistry::Register<ButtonClickSound>();
    Engine::TypeRegistry::Register<PerlinNoise>();
    Engine::TypeRegistry::Register<StaticPerlinNoise>();
    Engine::TypeRegistry::Register<ShadeRings>();
    Engine::TypeRegistry::Register<TextBackdrop>();
    Engine::TypeRegistry::Register<HiddenUnderScreens>();
    Engine::TypeRegistry::Register<AimMark>();
    Engine::TypeRegistry::Register<GrimhaldeWarning>();
    Engine::TypeRegistry::Register<OptionsEffects>();
    Engine::TypeRegistry::Register<HandedLayout>();
    Engine::TypeRegistry::Register<KeysScreen>();
    Engine::TypeRegistry::Register<SettingsScreen>();
}

}  // namespace ProjectGrimhalde
