/*
 * Ties frozen game time to the pause panel's active state and handles its two buttons. OnEnable
 * freezes and OnDisable restores, so neither button handler touches time itself: continuing only
 * announces the wish to leave, and going to the main menu relies on the unload to deactivate the
 * panel.
 */
#include "game/ui/PauseScreen.h"

#include <spdlog/spdlog.h>

#include "engine/core/FieldCodecs.h"
#include "engine/ui/Button.h"
#include "game/flow/GameEventsDispatcher.h"
#include "game/flow/SaveLoadSystem.h"
#include "game/flow/ScenesSwitcher.h"
#include "game/flow/TimeController.h"

namespace ProjectGrimhalde {

namespace {

// With no dispatcher the event is logged and dropped, and the caller carries on.
void PublishGameEvent(GameEvent gameEvent) {
    if (GameEventsDispatcher* dispatcher = GameEventsDispatcher::Instance()) {
        dispatcher->Publish(gameEvent);
    } else {
        spdlog::error("PauseScreen: no game events dispatcher in this scene; {} not published",
                      Engine::EnumName(gameEvent));
    }
}

}  // namespace

void PauseScreen::Setup(Engine::Button* continueButton, Engine::Button* mainMenuButton) {
    _continueButton = continueButton;
    _mainMenuButton = mainMenuButton;
}

void PauseScreen::Reflect(Engine::TypeBuilder<PauseScreen>& type) {
    type.Field("_continueButton", &PauseScreen::_continueButton)
        .Field("_mainMenuButton", &PauseScreen::_mainMenuButton)
        .Method("HandleMainMenuButtonClick", &PauseScreen::HandleMainMenuButtonClick);
}

// The listeners are attached here and not in OnEnable, which runs at each activation and would
// attach them again.
void PauseScreen::Start() {
    if (Engine::Button* button = _continueButton.Get()) {
        button->OnClick().AddListener(this, &PauseScreen::HandleContinueButtonClick);
    } else {
        spdlog::error("PauseScreen on '{}': no continue button; the pause cannot be left", Name());
    }
    if (Engine::Button* button = _mainMenuButton.Get()) {
        button->OnClick().AddListener(this, &PauseScreen::HandleMainMenuButtonClick);
    }
}

// Time is frozen first, so that subscribers to the event already find it stopped.
void PauseScreen::OnEnable() {
    TimeController::FreezeTime();
    PublishGameEvent(GameEvent::OnPauseScreenOpen);
}

void PauseScreen::OnDisable() {
    TimeController::NormilizeTime();
}

void PauseScreen::HandleMainMenuButtonClick() {
    SaveLoadSystem* saves = SaveLoadSystem::Instance();
    ScenesSwitcher* switcher = ScenesSwitcher::Instance();
    if (saves == nullptr || switcher == nullptr) {
        spdlog::error("PauseScreen: the start-up services are missing; staying in the pause");
        return;
    }
    // As quitting does: what the memory holds reaches the file before the scene goes.
    saves->Save();
    switcher->LoadScene(GameScene::MainMenu);
}

// The panel stays active here; game time resumes once a subscriber to OnContinueButtonClick
// deactivates it.
void PauseScreen::HandleContinueButtonClick() {
    PublishGameEvent(GameEvent::OnPauseScreenClose);
    OnContinueButtonClick.Publish();
}

}  // namespace ProjectGrimhalde
