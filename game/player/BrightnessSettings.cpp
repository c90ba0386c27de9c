/*
 * Keeps three things in step: the brightness held in GameOptions, the slider and the renderer's
 * final pass. A slider move is stored in GameOptions, shown at once and written to the file by a
 * delayed call. A change made elsewhere is found in Update, by comparing the options' revision
 * with the last one applied here.
 */
#include "game/player/BrightnessSettings.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "engine/core/FieldCodecs.h"
#include "engine/core/World.h"
#include "engine/render/IRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Slider.h"
#include "game/flow/GameOptions.h"

namespace ProjectGrimhalde {

void BrightnessSettings::Reflect(Engine::TypeBuilder<BrightnessSettings>& type) {
    type.Field("_brightnessSlider", &BrightnessSettings::_brightnessSlider)
        .Method("RequestOptionsSaving", &BrightnessSettings::RequestOptionsSaving);
}

void BrightnessSettings::SetSlider(Engine::Slider* slider) {
    _brightnessSlider = slider;
}

void BrightnessSettings::Awake() {
    _appliedRevision = GameOptions::Revision();
    Apply();
    Engine::Slider* slider = _brightnessSlider.Get();
    if (slider == nullptr) {
        return;  // the start-up's copy: it only brings the saved brightness to the menus
    }
    slider->SetValueWithoutNotify(Brightness());
    slider->OnValueChanged().AddListener(this, &BrightnessSettings::OnSliderValueChanged);
}

void BrightnessSettings::OnDestroy() {
    // A scheduled write may not come once the component is gone, so a pending one is done now.
    if (_waitingForOptionsSaving) {
        RequestOptionsSaving();
    }
}

float BrightnessSettings::Brightness() const {
    return GameOptions::Current().Brightness;
}

void BrightnessSettings::Update() {
    // The settings screen changes the brightness too.
    if (const std::uint64_t revision = GameOptions::Revision(); revision != _appliedRevision) {
        _appliedRevision = revision;
        Apply();
        if (Engine::Slider* slider = _brightnessSlider.Get()) {
            // Notifying here would send the value back through OnSliderValueChanged as a new
            // change and schedule a needless write.
            slider->SetValueWithoutNotify(Brightness());
        }
    }
}

void BrightnessSettings::OnSliderValueChanged(float sliderValue) {
    PlayerOptions options = GameOptions::Current();
    options.Brightness =
        std::clamp(sliderValue, PlayerOptions::MinBrightness, PlayerOptions::MaxBrightness);
    GameOptions::Change(options, false);
    // Taking the new revision here keeps Update from treating this change as someone else's.
    _appliedRevision = GameOptions::Revision();
    Apply();
    // Changes at 0, 0.2 and 0.4 s share the write at 0.5 s; one at 0.6 s schedules the next for
    // 1.1 s.
    if (!_waitingForOptionsSaving) {
        _waitingForOptionsSaving = true;
        Invoke("RequestOptionsSaving", SaveDelay);
    }
}

void BrightnessSettings::RequestOptionsSaving() {
    GameOptions::Save();
    _waitingForOptionsSaving = false;
}

void BrightnessSettings::Apply() const {
    Engine::RenderSystem* render = GetWorld().GetSystem<Engine::RenderSystem>();
    if (render == nullptr) {
        return;  // headless: nothing is shown
    }
    // The current pass is read first so that only its gamma changes.
    Engine::FinalPass pass = render->Renderer().GetFinalPass();
    pass.Gamma = Brightness();
    render->Renderer().SetFinalPass(pass);
}

}  // namespace ProjectGrimhalde
