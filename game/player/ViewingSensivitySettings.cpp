/*
 * Keeps a slider and the saved progress record in step. Awake copies the saved value into the
 * slider and then starts listening; from there each change goes straight into the record in
 * memory, while the write to file is left to a delayed call. The waiting flag links the two
 * handlers: the first change sets it, the delayed save clears it, and changes in between schedule
 * nothing.
 */
#include "game/player/ViewingSensivitySettings.h"

#include <spdlog/spdlog.h>

#include "engine/core/FieldCodecs.h"
#include "engine/ui/Slider.h"
#include "game/flow/SaveLoadSystem.h"

namespace ProjectGrimhalde {

void ViewingSensivitySettings::Reflect(Engine::TypeBuilder<ViewingSensivitySettings>& type) {
    type.Field("_viewingSensivitySlider", &ViewingSensivitySettings::_viewingSensivitySlider)
        .Field("_waitingForDataSaving", &ViewingSensivitySettings::_waitingForDataSaving)
        .Method("RequestDataSaving", &ViewingSensivitySettings::RequestDataSaving);
}

void ViewingSensivitySettings::SetSlider(Engine::Slider* slider) {
    _viewingSensivitySlider = slider;
}

float ViewingSensivitySettings::SliderValue() const {
    return _viewingSensivitySlider->Value();
}

void ViewingSensivitySettings::Awake() {
    Engine::Slider* slider = _viewingSensivitySlider.Get();
    if (slider == nullptr) {
        spdlog::error("ViewingSensivitySettings on '{}' has no slider", Name());
        return;
    }
    if (SaveLoadSystem* saves = SaveLoadSystem::Instance()) {
        // Must come before the subscription below, or the load itself would schedule a save.
        slider->SetValue(saves->SavableData().ViewingSensivitySliderValue);
    } else {
        spdlog::warn(
            "ViewingSensivitySettings on '{}' finds no SaveLoadSystem; the slider keeps "
            "its authored value",
            Name());
    }
    // Subscribed only after the saved value is in, so loading it is no change.
    slider->OnValueChanged().AddListener(this, &ViewingSensivitySettings::OnSliderValueChanged);
}

void ViewingSensivitySettings::OnSliderValueChanged(float sliderValue) {
    SaveLoadSystem* saves = SaveLoadSystem::Instance();
    if (saves == nullptr) {
        return;
    }
    saves->SavableData().ViewingSensivitySliderValue = sliderValue;
    // Changes at 0, 0.2 and 0.4 s give one save at 0.5 s, holding the value from 0.4 s; a change
    // at 0.6 s schedules the next one for 1.1 s.
    if (!_waitingForDataSaving) {
        _waitingForDataSaving = true;
        Invoke("RequestDataSaving", SaveDelay);
    }
}

void ViewingSensivitySettings::RequestDataSaving() {
    if (SaveLoadSystem* saves = SaveLoadSystem::Instance()) {
        saves->Save();
    }
    // Cleared even when there was nothing to save with, since a flag left set would stop all later
    // changes from scheduling a save.
    _waitingForDataSaving = false;
}

}  // namespace ProjectGrimhalde
