#include "game/player/BrightnessSettings.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "engine/core/FieldCodecs.h"
#include "engine/core/World.h"
#include "engine/render/IRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Slider.h"

namespace ProjectGrimhalde {

void BrightnessSettings::Reflect(Engine::TypeBuilder<BrightnessSettings>& type) {
    type.Field("_brightnessSlider", &BrightnessSettings::_brightnessSlider)
        .Method("RequestOptionsSaving", &BrightnessSettings::RequestOptionsSaving);
}

void BrightnessSettings::SetSlider(Engine::Slider* slider) {
    _brightnessSlider = slider;
}

void BrightnessSettings::Awake() {
    _options = PlayerOptions::Load(PlayerOptions::FilePath());
    Apply();
    Engine::Slider* slider = _brightnessSlider.Get();
    if (slider == nullptr) {
        return;  // the start-up's copy: it only brings the saved brightness to the menus
    }
    slider->SetValueWithoutNotify(_options.Brightness);
    slider->OnValueChanged().AddListener(this, &BrightnessSettings::OnSliderValueChanged);
}

void BrightnessSettings::OnDestroy() {
    if (_waitingForOptionsSaving) {
        RequestOptionsSaving();
    }
}

void BrightnessSettings::OnSliderValueChanged(float sliderValue) {
    _options.Brightness =
        std::clamp(sliderValue, PlayerOptions::MinBrightness, PlayerOptions::MaxBrightness);
    Apply();
    if (!_waitingForOptionsSaving) {
        _waitingForOptionsSaving = true;
        Invoke("RequestOptionsSaving", SaveDelay);
    }
}

void BrightnessSettings::RequestOptionsSaving() {
    // The file also holds options other components keep: only the brightness is written.
    PlayerOptions::Update(PlayerOptions::FilePath(),
                          [brightness = _options.Brightness](PlayerOptions& saved) {
                              saved.Brightness = brightness;
                          });
    _waitingForOptionsSaving = false;
}

void BrightnessSettings::Apply() const {
    Engine::RenderSystem* render = GetWorld().GetSystem<Engine::RenderSystem>();
    if (render == nullptr) {
        return;  // headless: nothing is shown
    }
    Engine::FinalPass pass = render->Renderer().GetFinalPass();
    pass.Gamma = _options.Brightness;
    render->Renderer().SetFinalPass(pass);
}

}  // namespace ProjectGrimhalde
