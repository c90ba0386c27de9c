/*
 * Listens to the game's events and makes the ghost scream when the light hits her. Start must have
 * run with a dispatcher present, or hits go unanswered.
 */
#include "game/ghost/GrimhaldeScreamingBehaviour.h"

#include <spdlog/spdlog.h>

#include "engine/core/FieldCodecs.h"
#include "game/flow/GameEventsDispatcher.h"
#include "game/ghost/Grimhalde.h"

namespace ProjectGrimhalde {

void GrimhaldeScreamingBehaviour::Reflect(Engine::TypeBuilder<GrimhaldeScreamingBehaviour>& type) {
    type.Field("_grimhalde", &GrimhaldeScreamingBehaviour::_grimhalde);
}

void GrimhaldeScreamingBehaviour::Setup(Grimhalde* grimhalde) {
    _grimhalde = grimhalde;
}

void GrimhaldeScreamingBehaviour::Start() {
    if (GameEventsDispatcher* dispatcher = GameEventsDispatcher::Instance()) {
        dispatcher->OnEventPublished.Subscribe(this, &GrimhaldeScreamingBehaviour::HandleGameEvent);
    } else {
        spdlog::warn("GrimhaldeScreamingBehaviour on '{}' finds no GameEventsDispatcher", Name());
    }
}

void GrimhaldeScreamingBehaviour::HandleGameEvent(GameEvent gameEvent) {
    // The dispatcher delivers other events here too, so they are filtered out. Scream itself
    // publishes GrimhaldeScreamingStart, which passes through without effect.
    if (gameEvent == GameEvent::LightHitsGrimhalde) {
        _grimhalde->Scream();
    }
}

}  // namespace ProjectGrimhalde
