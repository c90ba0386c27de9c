#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Result.h"

namespace Engine {
class World;
}

namespace Grimhalde {

/// Everything, or only the times and the game's own read-outs (no "save", "adsStatus" or
/// "scenes"): a few hundred bytes instead of the whole scene, for a driver glancing every frame.
enum class DumpParts { All, GameOnly };

/// The game's state as one JSON object: "activeScene" (the GameScene name), "timeScale",
/// "gameTime" (seconds of scaled game time since start), "frame" (frames run so far),
/// "adsStatus" (the InitializationStatusType name), "save" (the progress record as the save
/// file writes it; null before it is loaded), "game" (the game's own state, see the README)
/// and "scenes" (each open scene as a scene
/// document, the survivors' scene first).
nlohmann::ordered_json BuildStateDump(Engine::World& world, DumpParts parts = DumpParts::All);
/// Writes BuildStateDump to `file` (replacing it whole).
Engine::Result<void> WriteStateDump(Engine::World& world, const std::string& file,
                                    DumpParts parts = DumpParts::All);
/// Writes BuildStateDump as one line to standard output and flushes it, for a driver reading
/// the game's answers line by line.
Engine::Result<void> WriteStateDumpLine(Engine::World& world, DumpParts parts = DumpParts::All);

}  // namespace Grimhalde
