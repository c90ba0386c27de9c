#pragma once

#include <filesystem>
#include <vector>

#include "engine/assets/AssetProblem.h"

namespace Engine {

class AssetDatabase;

/// Loads every scene (`scenes/`), prefab (`prefabs/`) and configuration asset (`config/`)
/// under the database's roots, each path once (the first root holding it wins), and returns
/// every problem found; empty means the assets are sound. Scenes and prefabs are built in a
/// scratch world with their objects inactive, so no game code runs. Register the game's types
/// and the backends' loaders before calling it.
std::vector<AssetProblem> ValidateAll(AssetDatabase& assets);

/// As above, with a fresh database over `roots`.
std::vector<AssetProblem> ValidateAll(const std::vector<std::filesystem::path>& roots);

}  // namespace Engine
