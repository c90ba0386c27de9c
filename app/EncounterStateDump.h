#pragma once

#include <nlohmann/json.hpp>

namespace Engine {
class World;
}

namespace Grimhalde {

/// Adds the ghost encounter's keys to the state dump's "game" object: "ghost", "player",
/// "flashlight" and "overlay", each null outside the play scenes.
void AddEncounterState(nlohmann::ordered_json& game, const Engine::World& world);

}  // namespace Grimhalde
