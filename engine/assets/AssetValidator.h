#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/assets/AssetProblem.h"
#include "engine/assets/ProblemLog.h"

namespace Engine {

class AssetDatabase;
class Scene;

/// One file as the validator built it: a scene, or a prefab instanced on its own.
struct BuiltFile {
    const std::string& path;
    bool isScene;
    const Scene& scene;
};

/// A game's own check of a built file, for what loading cannot know (the objects a scene must
/// hold, the parts a prefab needs); it reports through `problems`.
using AssetCheck = std::function<void(const BuiltFile& file, ProblemLog& problems)>;

/// Loads every scene (`scenes/`), prefab (`prefabs/`) and configuration asset (`config/`)
/// under the database's roots, each path once (the first root holding it wins), and returns
/// every problem found; empty means the assets are sound. Scenes and prefabs are built in a
/// scratch world with their objects inactive, so no game code runs. Register the game's types
/// and the backends' loaders before calling it.
std::vector<AssetProblem> ValidateAll(AssetDatabase& assets,
                                      const std::vector<AssetCheck>& checks = {});

/// As above, with a fresh database over `roots`.
std::vector<AssetProblem> ValidateAll(const std::vector<std::filesystem::path>& roots);

}  // namespace Engine
