/*
 * Passes a game event on to the subscribers of OnEventPublished, if there are any.
 */
#include "game/flow/GameEventsDispatcher.h"

namespace ProjectGrimhalde {

void GameEventsDispatcher::Publish(GameEvent gameEvent) {
    if (!OnEventPublished.HasSubscribers()) {
        return;
    }
    OnEventPublished.Publish(gameEvent);
}

}  // namespace ProjectGrimhalde
