#pragma once

#include <cstdint>
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include "game/flow/PlayerOptions.h"

namespace Engine {
class Slider;
}

namespace ProjectGrimhalde {

/// The picture's brightness (a gamma) from the pause screen's brightness slider. It starts from
/// the player's options file and shows every change at once; the file is written at most once
/// per 0.5 s of game time, by a write scheduled at the first change of a burst, and by a write
/// pending when the scene ends. Put it on an object active from the scene's start: the pause
/// screen is not, and a component there would not start before the first pause. Without a slider
/// (the start-up scene's) it only applies the saved brightness, so the menus show it too.
class BrightnessSettings final : public Engine::Component {
    ENGINE_OBJECT(BrightnessSettings, Engine::Component)
public:
    static void Reflect(Engine::TypeBuilder<BrightnessSettings>& type);

    static constexpr float SaveDelay = 0.5f;

    float Brightness() const;
    /// The slider's value-changed handler.
    void OnSliderValueChanged(float sliderValue);
    /// The scheduled write of the options file.
    void RequestOptionsSaving();

    bool IsWaitingForOptionsSaving() const { return _waitingForOptionsSaving; }
    /// Scene wiring for tests and tools; call before the component awakes.
    void SetSlider(Engine::Slider* slider);

protected:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    void Apply() const;

    Engine::Handle<Engine::Slider> _brightnessSlider;
    std::uint64_t _appliedRevision = 0;
    bool _waitingForOptionsSaving = false;
};

}  // namespace ProjectGrimhalde
