/*
 * Ties frozen game time to the panel being enabled and reports opening and closing as game events.
 * Nothing here hides the panel: a click on the continue button only sends out its two notices, and
 * time runs again once something deactivates the object and OnDisable is called.
 */
#include "game/ui/PauseScreen.h"

#include <spdlog/spdlog.h>

#include "engine/core/FieldCodecs.h"
#include "engine/ui/Button.h"
#include "game/flow/GameEventsDispatcher.h"
#include "game/flow/TimeController.h"

namespace ProjectGrimhalde {

namespace {

// A missing dispatcher is logged and passed over, so the freeze in OnEnable and the continue
// button's own event still happen without it.
void PublishGameEvent(GameEvent gameEvent) {
    if (GameEventsDispatcher* dispatcher = GameEventsDispatcher::Instance()) {
        dispatcher->Publish(gameEvent);
    } else {
        spdlog::error("PauseScreen: no game events dispatcher in this scene; {} not published",
                      Engine::EnumName(gameEvent));
    }
}

}  // namespace

void PauseScreen::Setup(Engine::Button* continueButton) {
    _continueButton = continueButton;
}

void PauseScreen::Reflect(Engine::TypeBuilder<PauseScreen>& type) {
    type.Field("_continueButton", &PauseScreen::_continueButton);
}

void PauseScreen::Start() {
    if (Engine::Button* button = _continueButton.Get()) {
        button->OnClick().AddListener(this, &PauseScreen::HandleContinueButtonClick);
    } else {
        spdlog::error("PauseScreen on '{}': no continue button; the pause cannot be left", Name());
    }
}

void PauseScreen::OnEnable() {
    TimeController::FreezeTime();
    PublishGameEvent(GameEvent::OnPauseScreenOpen);
}

void PauseScreen::OnDisable() {
    TimeController::NormilizeTime();
}

void PauseScreen::HandleContinueButtonClick() {
    PublishGameEvent(GameEvent::OnPauseScreenClose);
    OnContinueButtonClick.Publish();
}

}  // namespace ProjectGrimhalde
