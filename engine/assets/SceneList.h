#pragma once

#include <string>
#include <vector>

#include "engine/core/World.h"

namespace Engine {

class AssetDatabase;

/// The world's scene list from scene files in build order: the file at position i is the scene
/// of build index i, named after the file ("scenes/Mansion.json" -> "Mansion"). Pass the result
/// to `world.SetSceneList`; `assets` must outlive the world's use of it.
std::vector<SceneEntry> MakeSceneList(AssetDatabase& assets,
                                      const std::vector<std::string>& sceneFiles);

}  // namespace Engine
