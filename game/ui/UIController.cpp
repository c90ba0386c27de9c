/*
 * Switches the HUD group, the pause and flashlight buttons and the pause screen on and off in
 * answer to clicks, game events and loss of focus. Start connects the pause button and the event
 * dispatcher; from then on the handlers do the work. Opening the pause screen also connects its
 * continue button to DisablePauseScreen, which undoes the opening. Whether the pause button is
 * active doubles as the sign that pausing is allowed.
 */
#include "game/ui/UIController.h"

#include <spdlog/spdlog.h>

#include "engine/core/FieldCodecs.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/flow/GameEventsDispatcher.h"
#include "game/flow/SaveLoadSystem.h"
#include "game/ui/PauseScreen.h"

namespace ProjectGrimhalde {

namespace {

// Acts on the whole object the component sits on, and takes null so that callers can pass an unset
// handle straight through.
void SetObjectActive(Engine::Component* component, bool active) {
    if (component != nullptr) {
        component->GetGameObject().SetActive(active);
    }
}

}  // namespace

void UIController::Reflect(Engine::TypeBuilder<UIController>& type) {
    type.Field("_playerUI", &UIController::_playerUI)
        .Field("_pauseScreen", &UIController::_pauseScreen)
        .Field("_pauseButton", &UIController::_pauseButton)
        .Field("_flashlightButton", &UIController::_flashlightButton)
        .Method("EnablePlayerUI", &UIController::EnablePlayerUI)
        .Method("DisablePlayerUI", &UIController::DisablePlayerUI)
        .Method("EnablePauseButton", &UIController::EnablePauseButton)
        .Method("DisablePauseButton", &UIController::DisablePauseButton)
        .Method("DisableFlashlightButton", &UIController::DisableFlashlightButton)
        .Method("EnablePauseScreen", &UIController::EnablePauseScreen)
        .Method("DisablePauseScreen", &UIController::DisablePauseScreen);
}

// The two connections are independent: a scene lacking one logs it and still gets the other.
void UIController::Start() {
    if (Engine::Button* button = _pauseButton.Get()) {
        button->OnClick().AddListener(this, &UIController::EnablePauseScreen);
    } else {
        spdlog::error("UIController on '{}': no pause button", Name());
    }
    if (GameEventsDispatcher* dispatcher = GameEventsDispatcher::Instance()) {
        dispatcher->OnEventPublished.Subscribe(this, &UIController::HandleGameEvent);
    } else {
        spdlog::error("UIController on '{}': no game events dispatcher in this scene", Name());
    }
}

// Call this before Start, which attaches the click listener to the button set at that moment; a
// button given later would not open the pause screen.
void UIController::Setup(Engine::GameObject* playerUI, PauseScreen* pauseScreen,
                         Engine::Button* pauseButton, Engine::Button* flashlightButton) {
    _playerUI = playerUI;
    _pauseScreen = pauseScreen;
    _pauseButton = pauseButton;
    _flashlightButton = flashlightButton;
}

void UIController::OnApplicationFocus(bool hasFocus) {
    if (hasFocus) {
        return;
    }
    // The save below does not depend on the result: progress is written even when the pause screen
    // may not open.
    PauseAsIfButtonPressed();
    if (SaveLoadSystem* saves = SaveLoadSystem::Instance()) {
        saves->Save();
    }
}

bool UIController::PauseAsIfButtonPressed() {
    const Engine::Button* button = _pauseButton.Get();
    // The whole hierarchy counts, so a button under a hidden parent also refuses. Opening the
    // screen hides the button, so a second loss of focus while paused does not open it again.
    if (button == nullptr || !button->GetGameObject().ActiveInHierarchy()) {
        return false;
    }
    EnablePauseScreen();
    return true;
}

const Engine::GameObject* UIController::PlayerUI() const {
    return _playerUI.Get();
}

const Engine::Button* UIController::PauseButton() const {
    return _pauseButton.Get();
}

const Engine::Button* UIController::FlashlightButton() const {
    return _flashlightButton.Get();
}

const PauseScreen* UIController::GetPauseScreen() const {
    return _pauseScreen.Get();
}

// Both events hide the pause button, which also stops a later loss of focus from opening the pause
// screen. The photo leaves the HUD group itself alone.
void UIController::HandleGameEvent(GameEvent gameEvent) {
    switch (gameEvent) {
        case GameEvent::FramedPhotoTaken:
            DisableFlashlightButton();
            DisablePauseButton();
            break;
        case GameEvent::PlayerCatched:
            DisablePlayerUI();
            DisablePauseButton();
            break;
        default:
            break;
    }
}

void UIController::EnablePlayerUI() {
    if (Engine::GameObject* group = _playerUI.Get()) {
        group->SetActive(true);
    }
}

void UIController::DisablePlayerUI() {
    if (Engine::GameObject* group = _playerUI.Get()) {
        group->SetActive(false);
    }
}

void UIController::EnablePauseButton() {
    SetObjectActive(_pauseButton.Get(), true);
}

void UIController::DisablePauseButton() {
    SetObjectActive(_pauseButton.Get(), false);
}

void UIController::DisableFlashlightButton() {
    SetObjectActive(_flashlightButton.Get(), false);
}

void UIController::EnablePauseScreen() {
    PauseScreen* screen = _pauseScreen.Get();
    // Leaving before anything is hidden matters: without a screen there would be no continue
    // button to bring the HUD back.
    if (screen == nullptr) {
        spdlog::error("UIController on '{}': no pause screen to open", Name());
        return;
    }
    screen->Enable();
    // The subscription is kept so that closing can release it. Otherwise each reopening would
    // leave one more connection, and a single continue would run DisablePauseScreen several times.
    _continueClicks.push_back(
        screen->OnContinueButtonClick.Connect(this, &UIController::DisablePauseScreen));
    DisablePlayerUI();
    DisablePauseButton();
}

void UIController::DisablePauseScreen() {
    PauseScreen* screen = _pauseScreen.Get();
    if (screen == nullptr) {
        return;
    }
    // The list can be empty when this is called without an opening before it, as the method is
    // also registered by name in Reflect.
    if (!_continueClicks.empty()) {
        _continueClicks.pop_back();
    }
    screen->Disable();
    // The HUD group and pause button come back whatever their state before the pause. The
    // flashlight button is not touched, so one hidden by the photo stays hidden.
    EnablePlayerUI();
    EnablePauseButton();
}

}  // namespace ProjectGrimhalde
