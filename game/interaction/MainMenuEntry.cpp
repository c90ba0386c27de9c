/*
 * Connects the two menu buttons to their actions once at start. Play reads the scene name from the
 * saved progress and asks the scene switcher to load the matching scene; quit ends the
 * application. A button that is not set is skipped, and the other still works.
 */
#include "game/interaction/MainMenuEntry.h"

#include <spdlog/spdlog.h>

#include "engine/core/Clock.h"
#include "engine/core/FieldCodecs.h"
#include "engine/ui/Button.h"
#include "game/flow/SaveLoadSystem.h"
#include "game/flow/ScenesSwitcher.h"

namespace ProjectGrimhalde {

void MainMenuEntry::Reflect(Engine::TypeBuilder<MainMenuEntry>& type) {
    type.Field("_playButton", &MainMenuEntry::_playButton)
        .Field("_quitButton", &MainMenuEntry::_quitButton)
        .Method("HandlePlayButtonClick", &MainMenuEntry::HandlePlayButtonClick)
        .Method("QuitGame", &MainMenuEntry::QuitGame);
}

void MainMenuEntry::Start() {
    if (Engine::Button* play = _playButton.Get()) {
        play->OnClick().AddListener(this, &MainMenuEntry::HandlePlayButtonClick);
    }
    if (Engine::Button* quit = _quitButton.Get()) {
        quit->OnClick().AddListener(this, &MainMenuEntry::QuitGame);
    }
}

void MainMenuEntry::HandlePlayButtonClick() {
    SaveLoadSystem* saves = SaveLoadSystem::Instance();
    ScenesSwitcher* switcher = ScenesSwitcher::Instance();
    // Both services are needed: one names the scene, the other loads it. If either is missing, the
    // press is only logged.
    if (saves == nullptr || switcher == nullptr) {
        spdlog::error("MainMenuEntry: the start-up services are missing; play does nothing");
        return;
    }
    const std::string& scene = saves->SavableData().CurrentPlayerScene;
    // The comparison is exact, so "cellar" or an empty name ends in the warning and the menu stays
    // open.
    if (scene == "Cellar") {
        switcher->LoadScene(GameScene::Cellar);
    } else if (scene == "Mansion") {
        switcher->LoadScene(GameScene::Mansion);
    } else {
        spdlog::warn("MainMenuEntry: the saved scene '{}' is no play scene; staying in the menu",
                     scene);
    }
}

void MainMenuEntry::QuitGame() {
    Engine::Application::Quit();
}

}  // namespace ProjectGrimhalde
