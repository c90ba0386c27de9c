/*
 * Runs the screen after a catch: it saves the progress, brings up the game-over dialog after a
 * delay and offers two ways out. The rewarded button leads back to the saved play scene, through
 * the reward event or, in story mode, straight from the click. The exit button deletes the
 * progress and loads the main menu. Clicks on the rewarded button lock it for a while, and Update
 * tells that lock apart from a button that is grey for want of an ad.
 */
#include "game/ui/DeathScreen.h"

#include <spdlog/spdlog.h>

#include "engine/core/FieldCodecs.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"
#include "game/ads/VendraAdsRewarded.h"
#include "game/ads/VendraAdsSDKData.h"
#include "game/flow/GameOptions.h"
#include "game/flow/SaveLoadSystem.h"
#include "game/flow/ScenesSwitcher.h"
#include "toolkit/Events/ScriptableEvent.h"

namespace ProjectGrimhalde {

// Invoke and IsInvoking name methods by string, so a method renamed here must be renamed in those
// calls too.
void DeathScreen::Reflect(Engine::TypeBuilder<DeathScreen>& type) {
    type.Field("_rewardedErrorMock", &DeathScreen::_rewardedErrorMock)
        .Field("_rewardedButton", &DeathScreen::_rewardedButton)
        .Field("_exitButton", &DeathScreen::_exitButton)
        .Field("_gameOverDialog", &DeathScreen::_gameOverDialog)
        .Field("_requestToRewardReceiving", &DeathScreen::_requestToRewardReceiving)
        .Field("_timeToDialogAppearance", &DeathScreen::_timeToDialogAppearance)
        .Method("ShowGameOverDialog", &DeathScreen::ShowGameOverDialog)
        .Method("OnRewardedButtonClick", &DeathScreen::OnRewardedButtonClick)
        .Method("EnableRewardedButtonInteractivity",
                &DeathScreen::EnableRewardedButtonInteractivity)
        .Method("DisableRewardedButtonInteractivity",
                &DeathScreen::DisableRewardedButtonInteractivity)
        .Method("OnRewardReceived", &DeathScreen::OnRewardReceived)
        .Method("ContinueGame", &DeathScreen::ContinueGame)
        .Method("DeleteProgressAndExit", &DeathScreen::DeleteProgressAndExit);
}

// Call it before the component is enabled: OnEnable attaches the listeners to whatever is wired at
// that moment, and a button set later stays without one until the next enabling.
void DeathScreen::Setup(Engine::TextLabel* rewardedErrorMock, Engine::Button* rewardedButton,
                        Engine::Button* exitButton, Engine::GameObject* gameOverDialog,
                        std::shared_ptr<Quillmere::Toolwright::Events::ScriptableEvent> reward,
                        float timeToDialogAppearance) {
    _rewardedErrorMock = rewardedErrorMock;
    _rewardedButton = rewardedButton;
    _exitButton = exitButton;
    _gameOverDialog = gameOverDialog;
    _requestToRewardReceiving = std::move(reward);
    _timeToDialogAppearance = timeToDialogAppearance;
}

// Pairs with OnDisable, which takes the listeners off again, so switching the screen off and on
// does not make one click or reward act twice. A part that is not wired is skipped.
void DeathScreen::OnEnable() {
    if (Engine::Button* exit = _exitButton.Get()) {
        exit->OnClick().AddListener(this, &DeathScreen::DeleteProgressAndExit);
    }
    if (_requestToRewardReceiving != nullptr) {
        _requestToRewardReceiving->Subscribe(
            TOOLWRIGHT_CALLBACK(this, &DeathScreen::OnRewardReceived));
    }
    if (Engine::Button* rewarded = _rewardedButton.Get()) {
        rewarded->OnClick().AddListener(this, &DeathScreen::OnRewardedButtonClick);
    }
}

// The save comes first, so the stored progress is that of the catch before a button can continue
// from it or delete it. A missing save system is logged, and the dialog still appears.
void DeathScreen::Start() {
    if (SaveLoadSystem* saves = SaveLoadSystem::Instance()) {
        saves->Save();
    } else {
        spdlog::error("DeathScreen: no SaveLoadSystem; the progress at the catch is not saved");
    }
    Invoke("ShowGameOverDialog", _timeToDialogAppearance);
    if (GameOptions::Current().StoryMode) {
        EnterStoryMode();
    }
}

void DeathScreen::EnterStoryMode() {
    // The rewarded button continues at once: its ad unit is switched off, so no ad is loaded
    // onto it or shown.
    _storyMode = true;
    if (auto* ad = GetWorld().FindFirstComponent<VendraAdsRewarded>()) {
        ad->SetEnabled(false);
    }
    if (Engine::Button* rewarded = _rewardedButton.Get()) {
        // Made clickable by hand because the ad unit is off; a button left grey would also make
        // Update show the error line.
        rewarded->SetInteractable(true);
        if (auto* caption = rewarded->GetGameObject().GetComponentInChildren<Engine::TextLabel>()) {
            caption->SetText(StoryModeCaption);
        }
    }
}

void DeathScreen::Update() {
    // The error line explains a grey rewarded button, unless the grey is this screen's own
    // lock after a click.
    Engine::TextLabel* error = _rewardedErrorMock.Get();
    const Engine::Button* rewarded = _rewardedButton.Get();
    if (error == nullptr || rewarded == nullptr) {
        return;
    }
    // Grey with no unlock pending means no ad, and the line shows. Grey after a click has the
    // unlock scheduled by OnRewardedButtonClick, so the line stays hidden until that has run.
    const bool noAd = !rewarded->Interactable() && !IsInvoking("EnableRewardedButtonInteractivity");
    // The object is switched only when its state differs, not on each frame.
    if (error->GetGameObject().ActiveSelf() != noAd) {
        error->GetGameObject().SetActive(noAd);
    }
}

void DeathScreen::OnDisable() {
    if (Engine::Button* exit = _exitButton.Get()) {
        exit->OnClick().RemoveAllListeners();
    }
    if (_requestToRewardReceiving != nullptr) {
        // Must name the same object and method as the subscription in OnEnable.
        _requestToRewardReceiving->Unsubscribe(
            TOOLWRIGHT_CALLBACK(this, &DeathScreen::OnRewardReceived));
    }
    if (Engine::Button* rewarded = _rewardedButton.Get()) {
        rewarded->OnClick().RemoveListener(this, &DeathScreen::OnRewardedButtonClick);
    }
}

void DeathScreen::ShowGameOverDialog() {
    if (Engine::GameObject* dialog = _gameOverDialog.Get()) {
        dialog->SetActive(true);
    }
}

// Locks the button and schedules its unlocking in the same call, so Update does not see the grey
// without the pending unlock. Outside story mode nothing more happens here: the run goes on when
// the reward event arrives.
void DeathScreen::OnRewardedButtonClick() {
    DisableRewardedButtonInteractivity();
    Invoke("EnableRewardedButtonInteractivity", RewardedButtonLockSeconds);
    if (_storyMode) {
        ContinueGame();
    }
}

void DeathScreen::EnableRewardedButtonInteractivity() {
    if (Engine::Button* rewarded = _rewardedButton.Get()) {
        rewarded->SetInteractable(true);
    }
}

void DeathScreen::DisableRewardedButtonInteractivity() {
    if (Engine::Button* rewarded = _rewardedButton.Get()) {
        rewarded->SetInteractable(false);
    }
}

void DeathScreen::OnRewardReceived() {
    ContinueGame();
}

// Reached from the reward event and from a story-mode click. The scene to load comes from the
// progress record, and just the two play scenes are accepted: "Cellar" reloads the cellar, while
// an empty or other name logs a warning and leaves the player on this screen.
void DeathScreen::ContinueGame() {
    SaveLoadSystem* saves = SaveLoadSystem::Instance();
    ScenesSwitcher* switcher = ScenesSwitcher::Instance();
    if (saves == nullptr || switcher == nullptr) {
        spdlog::error("DeathScreen: the start-up services are missing; the run cannot go on");
        return;
    }
    const std::string& scene = saves->SavableData().CurrentPlayerScene;
    if (scene == "Mansion") {
        switcher->LoadScene(GameScene::Mansion);
    } else if (scene == "Cellar") {
        switcher->LoadScene(GameScene::Cellar);
    } else {
        spdlog::warn("DeathScreen: the saved scene '{}' is no play scene; the reward does nothing",
                     scene);
    }
}

// Both services are checked before anything is deleted, so the progress is not lost when there is
// no switcher to leave with.
void DeathScreen::DeleteProgressAndExit() {
    SaveLoadSystem* saves = SaveLoadSystem::Instance();
    ScenesSwitcher* switcher = ScenesSwitcher::Instance();
    if (saves == nullptr || switcher == nullptr) {
        spdlog::error("DeathScreen: the start-up services are missing; exit does nothing");
        return;
    }
    // Deleted before the menu is requested, so the menu does not start from the old run's
    // progress.
    saves->DeleteData();
    switcher->LoadScene(GameScene::MainMenu);
}

}  // namespace ProjectGrimhalde
