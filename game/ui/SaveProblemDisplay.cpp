/*
 * Shows pending save notices one at a time on a label. Update counts the current line down, clears
 * it when its time is up, and only then takes the next one.
 */
#include "game/ui/SaveProblemDisplay.h"

#include <optional>

#include "engine/core/Clock.h"
#include "engine/core/FieldCodecs.h"
#include "engine/ui/TextLabel.h"
#include "game/flow/SaveProblemNotices.h"

namespace ProjectGrimhalde {

void SaveProblemDisplay::Reflect(Engine::TypeBuilder<SaveProblemDisplay>& type) {
    type.Field("_label", &SaveProblemDisplay::_label);
}

void SaveProblemDisplay::Awake() {
    // An empty label draws nothing, nor does its backdrop.
    if (Engine::TextLabel* label = _label.Get()) {
        label->SetText({});
    }
}

void SaveProblemDisplay::Update() {
    Engine::TextLabel* label = _label.Get();
    if (label == nullptr) {
        return;
    }
    // While time is left the method returns early, so a later notice stays pending. On the frame
    // the time runs out it goes on, and a waiting line follows without a gap.
    if (_remaining > 0.0f) {
        _remaining -= Engine::Time::UnscaledDeltaTime();
        if (_remaining > 0.0f) {
            return;
        }
        _shown.clear();
        label->SetText({});
    }
    if (std::optional<std::string> next = SaveProblemNotices::TakePending()) {
        _shown = std::move(*next);
        label->SetText(_shown);
        _remaining = ShowSeconds;
    }
}

}  // namespace ProjectGrimhalde
