/*
 * Picks one of two authored points from the saved progress when the component starts, then moves
 * the parent transform there. It acts once, in Start, and the saved record is read but not
 * changed.
 */
#include "game/player/PlayerAppearingBehaviour.h"

#include <spdlog/spdlog.h>

#include "engine/core/FieldCodecs.h"
#include "engine/core/GameObject.h"
#include "game/flow/SaveLoadSystem.h"

namespace ProjectGrimhalde {

void PlayerAppearingBehaviour::Reflect(Engine::TypeBuilder<PlayerAppearingBehaviour>& type) {
    type.Field("_mansionPoints", &PlayerAppearingBehaviour::_mansionPoints);
}

void PlayerAppearingBehaviour::Start() {
    SaveLoadSystem* saves = SaveLoadSystem::Instance();
    // No save system, no record and an unvisited cellar all lead to index 0; a visited cellar
    // gives index 1. Keep the list's order, since position alone tells the points apart.
    const bool cellarVisited =
        saves != nullptr && saves->HasRecord() && saves->SavableData().IsCellarVisited;
    const size_t index = cellarVisited ? 1 : 0;
    if (index >= _mansionPoints.size() || _mansionPoints[index] == nullptr) {
        spdlog::error("PlayerAppearingBehaviour on '{}' has no mansion point {}", Name(), index);
        return;
    }
    Appear(*_mansionPoints[index]);
}

void PlayerAppearingBehaviour::Appear(const Engine::Transform& point) {
    Engine::Transform* root = GetTransform().Parent();
    if (root == nullptr) {
        spdlog::error("PlayerAppearingBehaviour on '{}' must sit below the player's root", Name());
        return;
    }
    root->SetPosition(point.Position());
}

}  // namespace ProjectGrimhalde
