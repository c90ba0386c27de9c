#include "game/ui/FPSCounter.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/Clock.h"
#include "engine/core/FieldCodecs.h"
#include "engine/ui/TextLabel.h"

namespace ProjectGrimhalde {

void FPSCounter::Setup(Engine::TextLabel* label) {
    _GUIText = label;
}

void FPSCounter::Reflect(Engine::TypeBuilder<FPSCounter>& type) {
    type.Field("_GUIText", &FPSCounter::_GUIText);
}

std::string FPSCounter::ReadOut(float frameSeconds) {
    if (!(frameSeconds > 0.0f) || !std::isfinite(frameSeconds)) {
        return {};
    }
    // A frame time in float is a hair off the exact one (0.02f gives 50.000001), which must
    // not lift a whole rate to the next number.
    const double rate = std::ceil(1.0 / static_cast<double>(frameSeconds) - 1e-4);
    return fmt::format("FPS: {}", static_cast<long long>(rate));
}

void FPSCounter::Update() {
    Engine::TextLabel* label = _GUIText.Get();
    if (label == nullptr) {
        return;
    }
    if (label->Enabled() != _readOutShown) {
        label->SetEnabled(_readOutShown);
    }
    std::string text = ReadOut(Engine::Time::DeltaTime());
    if (!text.empty()) {
        label->SetText(std::move(text));
    }
}

}  // namespace ProjectGrimhalde
