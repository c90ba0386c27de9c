/*
 * Drains the main-thread queue first, then ticks the local advertising service if there is one, so
 * delivered callbacks run before that tick.
 */
#include "engine/services/ServicesFrameSystem.h"

#include "engine/core/Clock.h"
#include "engine/services/Advertising.h"
#include "engine/services/LocalAdvertisingService.h"
#include "engine/services/MainThreadQueue.h"

namespace Engine {

void ServicesFrameSystem::OnInput() {
    MainThreadQueue::Main().Drain();
    if (LocalAdvertisingService* local = Advertising::Local()) {
        local->Tick(Time::UnscaledDeltaTime());
    }
}

}  // namespace Engine
