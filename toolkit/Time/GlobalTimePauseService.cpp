/*
 * Holds no pause flag of its own: the engine's time scale is the state, so pauses do not nest.
 */
#include "toolkit/Time/GlobalTimePauseService.h"

#include "engine/core/Clock.h"

namespace Quillmere::Toolwright::Time {

bool GlobalTimePauseService::IsPaused() {
    return Engine::Time::TimeScale() == 0.0f;
}

void GlobalTimePauseService::Pause() {
    Engine::Time::SetTimeScale(0.0f);
}

void GlobalTimePauseService::Unpause() {
    Engine::Time::SetTimeScale(DEFAULT_TIME_SCALE);
}

}  // namespace Quillmere::Toolwright::Time
