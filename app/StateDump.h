#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace Engine {
class World;
}

namespace Grimhalde {

/// The game's state as one JSON object: "activeScene" (the GameScene name), "timeScale",
/// "gameTime" (seconds of scaled game time since start), "frame" (frames run so far),
/// "adsStatus" (the InitializationStatusType name), "save" (the progress record as the save
/// file writes it; null before it is loaded), "game" (the game's own state, see the README)
/// and "scenes" (each open scene as a scene
/// document, the survivors' scene first).
nlohmann::ordered_json BuildStateDump(Engine::World& world);
/// Writes BuildStateDump to `file` (replacing it whole); false with `error` on failure.
bool WriteStateDump(Engine::World& world, const std::string& file, std::string& error);
/// Writes BuildStateDump as one line to standard output and flushes it, for a driver reading
/// the game's answers line by line; false with `error` when the write fails.
bool WriteStateDumpLine(Engine::World& world, std::string& error);

}  // namespace Grimhalde
