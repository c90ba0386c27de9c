#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace Engine {
class World;
}

namespace Grimhalde {

/// The game's state as one JSON object: "activeScene" (the GameScene name), "timeScale",
/// "adsStatus" (the InitializationStatusType name), "save" (the progress record as the save
/// file writes it; null before it is loaded), "game" (the game's own state, see the README)
/// and "scenes" (each open scene as a scene
/// document, the survivors' scene first).
nlohmann::ordered_json BuildStateDump(Engine::World& world);
/// Writes BuildStateDump to `file` (replacing it whole); false with `error` on failure.
bool WriteStateDump(Engine::World& world, const std::string& file, std::string& error);

}  // namespace Grimhalde
