#pragma once

#include "engine/core/Event.h"
#include "game/flow/GameEvent.h"
#include "game/flow/MonoSingleton.h"

namespace ProjectGrimhalde {

/// Broadcasts game-wide moments to every subscriber; each subscriber picks the values it
/// handles. One per play scene, destroyed with it (never under UndestroyableParent), so its
/// subscribers, who never unsubscribe, end together with it.
class GameEventsDispatcher : public MonoSingleton<GameEventsDispatcher> {
    ENGINE_OBJECT(GameEventsDispatcher, MonoSingleton<GameEventsDispatcher>)
public:
    /// Subscribers in subscription order; the same callback twice runs twice.
    Engine::Event<GameEvent> OnEventPublished;

    /// Calls every subscriber with `gameEvent`, synchronously and in order; a handler may publish
    /// again, and that publication completes first. Nothing happens without subscribers.
    void Publish(GameEvent gameEvent);
};

}  // namespace ProjectGrimhalde
