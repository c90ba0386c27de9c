/*
 * Runs the menu from its first caption to the load of a play scene. Start picks the caption and
 * hooks up the buttons; a click on play starts the animation and hides the buttons, and the later
 * steps wait for the animation to call back into the methods registered in Reflect. The save data
 * is read twice, once for the caption and again at the end of the animation to choose the scene.
 */
#include "game/ui/MainMenuController.h"

#include <spdlog/spdlog.h>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Clock.h"
#include "engine/core/FieldCodecs.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"
#include "game/flow/SaveLoadSystem.h"
#include "game/flow/ScenesSwitcher.h"

namespace ProjectGrimhalde {

void MainMenuController::Reflect(Engine::TypeBuilder<MainMenuController>& type) {
    type.Field("_playButton", &MainMenuController::_playButton)
        .Field("_quitButton", &MainMenuController::_quitButton)
        .Field("_animator", &MainMenuController::_animator)
        .Field("_doorAudioSource", &MainMenuController::_doorAudioSource)
        .Field("_buttonClickAudioSource", &MainMenuController::_buttonClickAudioSource)
        .Field("_playButtonText", &MainMenuController::_playButtonText)
        .Method("HandlePlayButtonClick", &MainMenuController::HandlePlayButtonClick)
        .Method("DisableUI", &MainMenuController::DisableUI)
        .Method("PlayDoorOpeningSound", &MainMenuController::PlayDoorOpeningSound)
        .Method("HandleMansionEnteringAnimationEnd",
                &MainMenuController::HandleMansionEnteringAnimationEnd)
        .Method("QuitGame", &MainMenuController::QuitGame);
}

void MainMenuController::Start() {
    SaveLoadSystem* saves = SaveLoadSystem::Instance();
    // A missing save service counts as no progress, so the caption falls back to "Start" and the
    // null pointer is not followed.
    const bool hasProgress = saves != nullptr && saves->SavableData().HasProgress;
    if (Engine::TextLabel* caption = _playButtonText.Get()) {
        caption->SetText(hasProgress ? "Continue" : "Start");
    }
    if (Engine::Button* play = _playButton.Get()) {
        play->OnClick().AddListener(this, &MainMenuController::HandlePlayButtonClick);
    }
    if (Engine::Button* quit = _quitButton.Get()) {
        quit->OnClick().AddListener(this, &MainMenuController::QuitGame);
    }
}

const Engine::TextLabel* MainMenuController::PlayButtonText() const {
    return _playButtonText.Get();
}

void MainMenuController::HandlePlayButtonClick() {
    if (Engine::Animator* animator = _animator.Get()) {
        animator->Play(EntranceStateName);
    } else {
        spdlog::error("MainMenuController on '{}': no animator; the entrance cannot play", Name());
    }
    if (Engine::AudioSource* click = _buttonClickAudioSource.Get()) {
        click->Play();
    }
    // With the buttons gone, a second click cannot restart the entrance while it is playing.
    DisableUI();
}

void MainMenuController::DisableUI() {
    for (Engine::Button* button : {_playButton.Get(), _quitButton.Get()}) {
        // Each button is checked by itself, so when one is not wired the other is still hidden.
        if (button != nullptr) {
            button->GetGameObject().SetActive(false);
        }
    }
}

void MainMenuController::PlayDoorOpeningSound() {
    if (Engine::AudioSource* door = _doorAudioSource.Get()) {
        door->Play();
    }
}

// Both services are looked up before anything is read, since the scene name comes from one and the
// load goes through the other.
void MainMenuController::HandleMansionEnteringAnimationEnd() {
    SaveLoadSystem* saves = SaveLoadSystem::Instance();
    ScenesSwitcher* switcher = ScenesSwitcher::Instance();
    if (saves == nullptr || switcher == nullptr) {
        spdlog::error("MainMenuController: the start-up services are missing; nothing loads");
        return;
    }
    const std::string& scene = saves->SavableData().CurrentPlayerScene;
    // The match is exact, upper and lower case included: "Cellar" loads the cellar, while "cellar"
    // or an empty name falls through to the last branch and enters the mansion with a warning.
    if (scene == "Cellar") {
        switcher->LoadScene(GameScene::Cellar);
    } else if (scene == "Mansion") {
        switcher->LoadScene(GameScene::Mansion);
    } else {
        // Only an edited or damaged save holds another name; the buttons are gone, so staying
        // would leave the player stuck on an empty menu.
        spdlog::warn(
            "MainMenuController: the saved scene '{}' is no play scene; entering the "
            "mansion",
            scene);
        switcher->LoadScene(GameScene::Mansion);
    }
}

void MainMenuController::QuitGame() {
    Engine::Application::Quit();
}

}  // namespace ProjectGrimhalde
