/*
 * Gives the ending its one way out: a click on the quit button drops the saved progress and then
 * asks for the main menu.
 */
#include "game/ui/FinalScreen.h"

#include <spdlog/spdlog.h>

#include "engine/core/FieldCodecs.h"
#include "engine/ui/Button.h"
#include "game/flow/SaveLoadSystem.h"
#include "game/flow/ScenesSwitcher.h"

namespace ProjectGrimhalde {

void FinalScreen::Reflect(Engine::TypeBuilder<FinalScreen>& type) {
    type.Field("_quitButton", &FinalScreen::_quitButton);
}

void FinalScreen::Setup(Engine::Button* quitButton) {
    _quitButton = quitButton;
}

void FinalScreen::Awake() {
    // Hooked up once, so the button must be wired before the component awakes.
    if (Engine::Button* quit = _quitButton.Get()) {
        quit->OnClick().AddListener(this, &FinalScreen::DeleteProgressAndShowMenu);
    } else {
        spdlog::error("FinalScreen on '{}': no quit button; the ending cannot be left", Name());
    }
}

void FinalScreen::DeleteProgressAndShowMenu() {
    SaveLoadSystem* saves = SaveLoadSystem::Instance();
    ScenesSwitcher* switcher = ScenesSwitcher::Instance();
    // Tested before the deletion, so a missing switcher cannot cost the player the progress while
    // leaving them on this screen.
    if (saves == nullptr || switcher == nullptr) {
        spdlog::error("FinalScreen: the start-up services are missing; the button does nothing");
        return;
    }
    saves->DeleteData();
    switcher->LoadScene(GameScene::MainMenu);
}

}  // namespace ProjectGrimhalde
