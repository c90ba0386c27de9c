#pragma once

#include "engine/core/Handle.h"
#include "game/contracts/IPlayerPresence.h"
#include "game/flow/GameEvent.h"
#include "game/player/Character.h"

namespace ProjectGrimhalde {

class ItemInteractionBehaviour;
class ViewingPhotoBehavior;

/// The player's root, one per play scene; others find the player through it. Marks the progress
/// as existing shortly after every play-scene start, and hands the photo's ending over to the
/// viewing behaviour.
class Player final : public Character, public IPlayerPresence {
    ENGINE_OBJECT(Player, Character)
public:
    static void Reflect(Engine::TypeBuilder<Player>& type);

    /// Seconds after a play scene starts before the progress counts as existing.
    static constexpr float ProgressFixingDelay = 2.0f;

    /// Marks the progress as existing and saves it.
    void FixGameProgress();

    Engine::Transform& PresenceTransform() const override { return GetTransform(); }

    /// Scene wiring for tests and tools.
    void Setup(ViewingPhotoBehavior* viewingPhotoBehavior,
               ItemInteractionBehaviour* itemInteractionBehavior);

protected:
    void Start() override;

private:
    void HandleGameEvent(GameEvent gameEvent);

    Engine::Handle<ViewingPhotoBehavior> _viewingPhotoBehavior;
    Engine::Handle<ItemInteractionBehaviour> _itemInteractionBehavior;
};

}  // namespace ProjectGrimhalde
