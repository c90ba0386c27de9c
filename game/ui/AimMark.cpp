/*
 * Mirrors the interaction button's visibility in the colour of a mark. The button is polled once a
 * frame and the colour is written only when the state flips, with _lit remembering what was last
 * applied. The one game event handled here takes the whole object away.
 */
#include "game/ui/AimMark.h"

#include <spdlog/spdlog.h>

#include "engine/core/FieldCodecs.h"
#include "engine/core/GameObject.h"
#include "engine/ui/ImageWidget.h"
#include "game/flow/GameEventsDispatcher.h"

namespace ProjectGrimhalde {

void AimMark::Reflect(Engine::TypeBuilder<AimMark>& type) {
    type.Field("_mark", &AimMark::_mark)
        .Field("_interactionButton", &AimMark::_interactionButton)
        .Field("_idleColor", &AimMark::_idleColor)
        .Field("_litColor", &AimMark::_litColor);
}

void AimMark::Setup(Engine::ImageWidget* mark, Engine::GameObject* interactionButton) {
    _mark = mark;
    _interactionButton = interactionButton;
}

bool AimMark::IsShown() const {
    const Engine::ImageWidget* mark = _mark.Get();
    // The widget's own state and its object's place in the hierarchy both count, so a hidden
    // parent group makes this false.
    return mark != nullptr && mark->IsActiveAndEnabled() &&
           mark->GetGameObject().ActiveInHierarchy();
}

void AimMark::Start() {
    if (GameEventsDispatcher* dispatcher = GameEventsDispatcher::Instance()) {
        dispatcher->OnEventPublished.Subscribe(this, &AimMark::HandleGameEvent);
    } else {
        spdlog::warn("AimMark on '{}' finds no GameEventsDispatcher; it stays after the photo",
                     Name());
    }
    // Sets the idle colour outright: _lit already starts false, so LateUpdate would see no change
    // and leave the widget in its own colour until the button first appears.
    Show(false);
}

void AimMark::LateUpdate() {
    const Engine::GameObject* button = _interactionButton.Get();
    const bool lit = button != nullptr && button->ActiveInHierarchy();
    if (lit != _lit) {
        Show(lit);
    }
}

void AimMark::Show(bool lit) {
    // Recorded even without a mark, so IsLit still answers and LateUpdate does not retry every
    // frame.
    _lit = lit;
    if (Engine::ImageWidget* mark = _mark.Get()) {
        mark->SetColor(lit ? _litColor : _idleColor);
    }
}

void AimMark::HandleGameEvent(GameEvent gameEvent) {
    // After the photo the game is over: nothing is aimed at any more.
    if (gameEvent == GameEvent::FramedPhotoTaken) {
        GetGameObject().SetActive(false);
    }
}

}  // namespace ProjectGrimhalde
