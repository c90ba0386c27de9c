/*
 * Runs the main menu from its first caption to the scene load. Start settles the caption and the
 * New game button from the save record and attaches the click handlers. A play click only starts
 * the entrance animation and hides the buttons; the scene is chosen later, in
 * HandleMansionEnteringAnimationEnd. New game goes through a dialog: confirming deletes the
 * progress and then joins the play path, while cancelling brings the buttons back. The save record
 * is read again at the end of the walk, so the deletion has to come before it.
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

// No method of this class calls PlayDoorOpeningSound or HandleMansionEnteringAnimationEnd; the
// entrance animation does, so keep their registered names in step with its events.
void MainMenuController::Reflect(Engine::TypeBuilder<MainMenuController>& type) {
    type.Field("_playButton", &MainMenuController::_playButton)
        .Field("_quitButton", &MainMenuController::_quitButton)
        .Field("_animator", &MainMenuController::_animator)
        .Field("_doorAudioSource", &MainMenuController::_doorAudioSource)
        .Field("_buttonClickAudioSource", &MainMenuController::_buttonClickAudioSource)
        .Field("_playButtonText", &MainMenuController::_playButtonText)
        .Field("_newGameButton", &MainMenuController::_newGameButton)
        .Field("_newGameDialog", &MainMenuController::_newGameDialog)
        .Field("_confirmNewGameButton", &MainMenuController::_confirmNewGameButton)
        .Field("_cancelNewGameButton", &MainMenuController::_cancelNewGameButton)
        .Method("HandlePlayButtonClick", &MainMenuController::HandlePlayButtonClick)
        .Method("DisableUI", &MainMenuController::DisableUI)
        .Method("PlayDoorOpeningSound", &MainMenuController::PlayDoorOpeningSound)
        .Method("HandleMansionEnteringAnimationEnd",
                &MainMenuController::HandleMansionEnteringAnimationEnd)
        .Method("QuitGame", &MainMenuController::QuitGame)
        .Method("HandleNewGameButtonClick", &MainMenuController::HandleNewGameButtonClick)
        .Method("HandleNewGameConfirmed", &MainMenuController::HandleNewGameConfirmed)
        .Method("HandleNewGameCancelled", &MainMenuController::HandleNewGameCancelled);
}

void MainMenuController::Start() {
    SaveLoadSystem* saves = SaveLoadSystem::Instance();
    // Without a save system the menu acts as if no run were saved: the caption reads "Start" and
    // the New game button is hidden.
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
    if (Engine::Button* newGame = _newGameButton.Get()) {
        // The listener is attached even when the button starts hidden, because ShowMenuButtons can
        // activate it later without passing through here.
        newGame->GetGameObject().SetActive(hasProgress);
        newGame->OnClick().AddListener(this, &MainMenuController::HandleNewGameButtonClick);
    }
    if (Engine::GameObject* dialog = _newGameDialog.Get()) {
        dialog->SetActive(false);
    }
    if (Engine::Button* yes = _confirmNewGameButton.Get()) {
        yes->OnClick().AddListener(this, &MainMenuController::HandleNewGameConfirmed);
    }
    if (Engine::Button* no = _cancelNewGameButton.Get()) {
        no->OnClick().AddListener(this, &MainMenuController::HandleNewGameCancelled);
    }
}

const Engine::TextLabel* MainMenuController::PlayButtonText() const {
    return _playButtonText.Get();
}

const Engine::Button* MainMenuController::NewGameButton() const {
    return _newGameButton.Get();
}

const Engine::GameObject* MainMenuController::NewGameDialog() const {
    return _newGameDialog.Get();
}

// Also the last step of HandleNewGameConfirmed, so a change here affects a fresh run as well as a
// continued one.
void MainMenuController::HandlePlayButtonClick() {
    if (Engine::Animator* animator = _animator.Get()) {
        animator->Play(EntranceStateName);
    } else {
        spdlog::error("MainMenuController on '{}': no animator; the entrance cannot play", Name());
    }
    if (Engine::AudioSource* click = _buttonClickAudioSource.Get()) {
        click->Play();
    }
    DisableUI();
}

void MainMenuController::DisableUI() {
    ShowMenuButtons(false);
}

// Switches the objects that carry the three menu buttons and skips unset handles. The dialog is
// left alone, so callers show or hide it themselves.
void MainMenuController::ShowMenuButtons(bool shown) {
    for (Engine::Button* button : {_playButton.Get(), _quitButton.Get(), _newGameButton.Get()}) {
        if (button != nullptr) {
            button->GetGameObject().SetActive(shown);
        }
    }
}

void MainMenuController::HandleNewGameButtonClick() {
    Engine::GameObject* dialog = _newGameDialog.Get();
    // Checked before anything is hidden: with no dialog set, the menu keeps its buttons instead of
    // ending up empty.
    if (dialog == nullptr) {
        spdlog::error("MainMenuController on '{}': no dialog to confirm a new game", Name());
        return;
    }
    if (Engine::AudioSource* click = _buttonClickAudioSource.Get()) {
        click->Play();
    }
    ShowMenuButtons(false);
    dialog->SetActive(true);
}

// Also the way out of HandleNewGameConfirmed when there is no save system. Neither path deletes
// anything, so the New game button comes back with the others.
void MainMenuController::HandleNewGameCancelled() {
    if (Engine::AudioSource* click = _buttonClickAudioSource.Get()) {
        click->Play();
    }
    if (Engine::GameObject* dialog = _newGameDialog.Get()) {
        dialog->SetActive(false);
    }
    ShowMenuButtons(true);
}

void MainMenuController::HandleNewGameConfirmed() {
    SaveLoadSystem* saves = SaveLoadSystem::Instance();
    if (saves == nullptr) {
        spdlog::error("MainMenuController: no save system; the progress cannot be deleted");
        HandleNewGameCancelled();
        return;
    }
    if (Engine::GameObject* dialog = _newGameDialog.Get()) {
        dialog->SetActive(false);
    }
    // As giving up does: the record goes back to its defaults and the file is deleted.
    saves->DeleteData();
    // Start wrote the caption while the progress still existed, so it would go on reading
    // "Continue" after the deletion.
    if (Engine::TextLabel* caption = _playButtonText.Get()) {
        caption->SetText("Start");
    }
    // Plays the click sound too, which is why this handler plays none of its own on this path.
    HandlePlayButtonClick();
}

void MainMenuController::PlayDoorOpeningSound() {
    if (Engine::AudioSource* door = _doorAudioSource.Get()) {
        door->Play();
    }
}

void MainMenuController::HandleMansionEnteringAnimationEnd() {
    SaveLoadSystem* saves = SaveLoadSystem::Instance();
    ScenesSwitcher* switcher = ScenesSwitcher::Instance();
    if (saves == nullptr || switcher == nullptr) {
        spdlog::error("MainMenuController: the start-up services are missing; nothing loads");
        return;
    }
    // Read when the walk ends, not when play is clicked, so after a confirmed new game this is the
    // record's default value. The match is exact: "Cellar" loads the cellar, while "cellar" falls
    // through to the warning and loads the mansion.
    const std::string& scene = saves->SavableData().CurrentPlayerScene;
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
