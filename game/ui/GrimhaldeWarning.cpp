/*
 * Turns the ghost's first appearance into one line of the player's monologue. Start finds the
 * ghost through its interface and subscribes to its event; the handler lets the first event
 * through and ignores the rest.
 */
#include "game/ui/GrimhaldeWarning.h"

#include <spdlog/spdlog.h>

#include "engine/core/FieldCodecs.h"
#include "engine/core/World.h"
#include "game/contracts/IGhostPresence.h"
#include "game/ui/PlayerMonologue.h"

namespace ProjectGrimhalde {

void GrimhaldeWarning::Reflect(Engine::TypeBuilder<GrimhaldeWarning>& type) {
    type.Field("_monologue", &GrimhaldeWarning::_monologue);
}

void GrimhaldeWarning::Setup(PlayerMonologue* monologue) {
    _monologue = monologue;
}

void GrimhaldeWarning::Start() {
    IGhostPresence* grimhalde = GetWorld().FindFirstComponent<IGhostPresence>();
    if (grimhalde == nullptr) {
        spdlog::warn("GrimhaldeWarning on '{}' finds no Grimhalde in the scene; no warning",
                     Name());
        return;
    }
    grimhalde->AppearedEvent().Subscribe(this, &GrimhaldeWarning::OnGrimhaldeAppeared);
}

void GrimhaldeWarning::OnGrimhaldeAppeared() {
    if (_warned) {
        return;
    }
    // Set before the monologue is looked up, so an appearance with an empty monologue handle also
    // uses up the one warning.
    _warned = true;
    if (PlayerMonologue* monologue = _monologue.Get()) {
        monologue->HandleGrimhaldeBehind();
    }
}

}  // namespace ProjectGrimhalde
