/*
 * Switches the engine's time scale between 0 and 1, without remembering any other scale.
 */
#include "game/flow/TimeController.h"

#include "engine/core/Clock.h"

namespace ProjectGrimhalde {

void TimeController::FreezeTime() {
    Engine::Time::SetTimeScale(0.0f);
}

void TimeController::NormilizeTime() {
    Engine::Time::SetTimeScale(_normalizedTimeScale);
}

}  // namespace ProjectGrimhalde
