/*
 * Puts a line on a label and schedules its removal through ClearText, which is called by the name
 * registered in Reflect.
 */
#include "game/ui/MonologueDisplay.h"

#include "engine/core/FieldCodecs.h"
#include "engine/ui/TextLabel.h"

namespace ProjectGrimhalde {

void MonologueDisplay::Reflect(Engine::TypeBuilder<MonologueDisplay>& type) {
    type.Field("_monologueText", &MonologueDisplay::_monologueText)
        .Method("ClearText", &MonologueDisplay::ClearText);
}

void MonologueDisplay::ShowMonologue(const std::string& monologue, float displayingTime) {
    // Drops the clear still pending for the previous line. Without this, a 3 s line replaced after
    // 2 s would wipe its successor only 1 s later.
    CancelInvoke("ClearText");
    if (Engine::TextLabel* label = _monologueText.Get()) {
        label->SetText(monologue);
    }
    Invoke("ClearText", displayingTime);
}

void MonologueDisplay::ClearText() {
    if (Engine::TextLabel* label = _monologueText.Get()) {
        label->SetText("");
    }
}

std::string MonologueDisplay::Text() const {
    const Engine::TextLabel* label = _monologueText.Get();
    return label != nullptr ? label->Text() : std::string();
}

}  // namespace ProjectGrimhalde
