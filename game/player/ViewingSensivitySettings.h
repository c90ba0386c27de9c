#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace Engine {
class Slider;
}

namespace ProjectGrimhalde {

/// The view sensitivity: the value of the settings panel's slider. It starts from the saved
/// progress and every change is stored there at once; the progress file is written at most once
/// per 0.5 s of game time, by a save scheduled at the first change of a burst, which writes the
/// burst's newest value. Create it with the play scene, so the saved value reaches the slider.
class ViewingSensivitySettings final : public Engine::Component {
    ENGINE_OBJECT(ViewingSensivitySettings, Engine::Component)
public:
    static void Reflect(Engine::TypeBuilder<ViewingSensivitySettings>& type);

    /// The slider's current value: the sensitivity PlayerViewing multiplies drags by.
    float SliderValue() const;
    /// Seconds of game time from the first change of a burst to its save.
    static constexpr float SaveDelay = 0.5f;

    /// The slider's value-changed handler.
    void OnSliderValueChanged(float sliderValue);
    /// The scheduled save: writes the whole progress record.
    void RequestDataSaving();

    bool IsWaitingForDataSaving() const { return _waitingForDataSaving; }
    /// Scene wiring for tests and tools; call before the component awakes.
    void SetSlider(Engine::Slider* slider);

protected:
    void Awake() override;

private:
    Engine::Handle<Engine::Slider> _viewingSensivitySlider;
    bool _waitingForDataSaving = false;
};

}  // namespace ProjectGrimhalde
