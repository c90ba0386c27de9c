/*
 * Ties a play scene to the saved progress and to the photo ending. On start it schedules a delayed
 * save and subscribes to the game's events; from then on it acts when the timer or the dispatcher
 * calls it, with no per-frame work.
 */
#include "game/player/Player.h"

#include <spdlog/spdlog.h>

#include "engine/core/FieldCodecs.h"
#include "game/flow/GameEventsDispatcher.h"
#include "game/flow/SaveLoadSystem.h"
#include "game/interaction/ItemInteractionBehaviour.h"
#include "game/player/ViewingPhotoBehavior.h"

namespace ProjectGrimhalde {

void Player::Reflect(Engine::TypeBuilder<Player>& type) {
    type.Field("_viewingPhotoBehavior", &Player::_viewingPhotoBehavior)
        .Field("_itemInteractionBehavior", &Player::_itemInteractionBehavior)
        .Method("FixGameProgress", &Player::FixGameProgress);
}

void Player::Setup(ViewingPhotoBehavior* viewingPhotoBehavior,
                   ItemInteractionBehaviour* itemInteractionBehavior) {
    _viewingPhotoBehavior = viewingPhotoBehavior;
    _itemInteractionBehavior = itemInteractionBehavior;
}

void Player::Start() {
    // The string has to match the method name registered in Reflect.
    Invoke("FixGameProgress", ProgressFixingDelay);
    if (GameEventsDispatcher* dispatcher = GameEventsDispatcher::Instance()) {
        dispatcher->OnEventPublished.Subscribe(this, &Player::HandleGameEvent);
    } else {
        spdlog::warn("Player on '{}' finds no GameEventsDispatcher", Name());
    }
}

void Player::FixGameProgress() {
    SaveLoadSystem* saves = SaveLoadSystem::Instance();
    // SavableData is touched after HasRecord has confirmed a record, and the flag is set before
    // Save so that the written record contains it.
    if (saves == nullptr || !saves->HasRecord()) {
        spdlog::warn("Player on '{}' cannot record progress: no save record is loaded", Name());
        return;
    }
    saves->SavableData().HasProgress = true;
    saves->Save();
}

void Player::HandleGameEvent(GameEvent gameEvent) {
    if (gameEvent != GameEvent::FramedPhotoTaken) {
        return;
    }
    // The two handles are tested separately, so a scene that wires just one of them still gets
    // that half of the switch.
    if (ViewingPhotoBehavior* viewing = _viewingPhotoBehavior.Get()) {
        viewing->SetEnabled(true);
    }
    if (ItemInteractionBehaviour* items = _itemInteractionBehavior.Get()) {
        items->SetEnabled(false);
    }
}

}  // namespace ProjectGrimhalde
