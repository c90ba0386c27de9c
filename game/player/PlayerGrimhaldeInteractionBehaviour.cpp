/*
 * Turns published game events into effects on the player's view and, after a catch, into a scene
 * change. Start subscribes to the dispatcher, HandleGameEvent switches the shake and the sweep on
 * or off, and a delayed call to HandleCatchingEnd asks for the death scene. Without a dispatcher
 * none of these reactions happen.
 */
#include "game/player/PlayerGrimhaldeInteractionBehaviour.h"

#include <spdlog/spdlog.h>

#include "engine/core/FieldCodecs.h"
#include "game/flow/GameEventsDispatcher.h"
#include "game/flow/GameOptions.h"
#include "game/flow/ScenesSwitcher.h"
#include "game/player/Rotator.h"
#include "game/player/ShakingEffect.h"

namespace ProjectGrimhalde {

void PlayerGrimhaldeInteractionBehaviour::Reflect(
    Engine::TypeBuilder<PlayerGrimhaldeInteractionBehaviour>& type) {
    // HandleCatchingEnd is reflected because Invoke names it by a string; the two spellings must
    // stay the same.
    type.Field("_shakingEffect", &PlayerGrimhaldeInteractionBehaviour::_shakingEffect)
        .Field("_rotator", &PlayerGrimhaldeInteractionBehaviour::_rotator)
        .Method("HandleCatchingEnd", &PlayerGrimhaldeInteractionBehaviour::HandleCatchingEnd);
}

void PlayerGrimhaldeInteractionBehaviour::Setup(ShakingEffect* shakingEffect, Rotator* rotator) {
    _shakingEffect = shakingEffect;
    // This is the Rotator of this namespace, not the global spinner of the same name.
    _rotator = rotator;
}

void PlayerGrimhaldeInteractionBehaviour::Start() {
    if (GameEventsDispatcher* dispatcher = GameEventsDispatcher::Instance()) {
        dispatcher->OnEventPublished.Subscribe(
            this, &PlayerGrimhaldeInteractionBehaviour::HandleGameEvent);
    } else {
        spdlog::warn("PlayerGrimhaldeInteractionBehaviour on '{}' finds no GameEventsDispatcher",
                     Name());
    }
}

void PlayerGrimhaldeInteractionBehaviour::HandleGameEvent(GameEvent gameEvent) {
    switch (gameEvent) {
        case GameEvent::GrimhaldeScreamingStart:
            // A player who asked for fewer effects keeps a steady view.
            if (!GameOptions::Current().ReduceEffects) {
                _shakingEffect->SetEnabled(true);
            }
            break;
        case GameEvent::GrimhaldeScreamingEnd:
            // The option is not asked here, so a shake that began before the player reduced the
            // effects still ends.
            _shakingEffect->SetEnabled(false);
            break;
        case GameEvent::PlayerCatched:
            // Scheduled whatever the effects option says, so the death scene is requested after
            // 1.3 s in both cases.
            Invoke("HandleCatchingEnd", CatchingDuration);
            // Without the sweep the view holds still until the death scene, which comes as late.
            if (!GameOptions::Current().ReduceEffects) {
                _rotator->SetEnabled(true);
            }
            break;
        default:
            break;
    }
}

void PlayerGrimhaldeInteractionBehaviour::HandleCatchingEnd() {
    if (ScenesSwitcher* switcher = ScenesSwitcher::Instance()) {
        switcher->LoadScene(GameScene::Death);
    } else {
        spdlog::error("the player was caught but no ScenesSwitcher can load the death scene");
    }
}

}  // namespace ProjectGrimhalde
