/*
 * Decides once, in Start, whether the hints are needed, then watches the joystick until it first
 * moves. Disable is the common exit for a missing save system, a tutorial already completed and a
 * first movement; it stops the watching as well as hiding the object. Completion is stored in the
 * progress record, which is what keeps the hints away in the next run.
 */
#include "game/ui/ControlsTutorialGUI.h"

#include <spdlog/spdlog.h>

#include "engine/core/FieldCodecs.h"
#include "engine/core/GameObject.h"
#include "engine/ui/FloatingJoystick.h"
#include "game/flow/SaveLoadSystem.h"

namespace ProjectGrimhalde {

void ControlsTutorialGUI::Reflect(Engine::TypeBuilder<ControlsTutorialGUI>& type) {
    type.Field("_mobile", &ControlsTutorialGUI::_mobile)
        .Field("_movementJoystick", &ControlsTutorialGUI::_movementJoystick)
        .Method("Disable", &ControlsTutorialGUI::Disable);
}

void ControlsTutorialGUI::Setup(Engine::GameObject* mobile,
                                Engine::FloatingJoystick* movementJoystick) {
    _mobile = mobile;
    _movementJoystick = movementJoystick;
}

bool ControlsTutorialGUI::HintsShown() const {
    const Engine::GameObject* mobile = _mobile.Get();
    // Parents count too, so hints lying under the tutorial's object read as hidden after Disable.
    return mobile != nullptr && mobile->ActiveInHierarchy();
}

void ControlsTutorialGUI::Disable() {
    SetEnabled(false);
    GetGameObject().SetActive(false);
}

void ControlsTutorialGUI::Start() {
    SaveLoadSystem* saves = SaveLoadSystem::Instance();
    if (saves == nullptr) {
        spdlog::error("ControlsTutorialGUI: no SaveLoadSystem; the hints stay hidden");
        Disable();
        return;
    }
    if (saves->SavableData().ControlsTutrialCompleted) {
        Disable();
        return;
    }
    if (Engine::GameObject* mobile = _mobile.Get()) {
        mobile->SetActive(true);
    }
}

void ControlsTutorialGUI::Update() {
    const Engine::FloatingJoystick* joystick = _movementJoystick.Get();
    if (joystick == nullptr) {
        return;
    }
    // Compared with exact zero, without a dead zone: a deflection of 0.01 on one axis is enough to
    // dismiss the hints.
    if (joystick->Horizontal() == 0.0f && joystick->Vertical() == 0.0f) {
        return;
    }
    // Done before the save, so the hints go away even when no SaveLoadSystem exists; the
    // completion is then not recorded.
    Disable();
    if (SaveLoadSystem* saves = SaveLoadSystem::Instance()) {
        saves->SavableData().ControlsTutrialCompleted = true;
        saves->Save();
    }
}

}  // namespace ProjectGrimhalde
