#pragma once

#include <string>

#include "engine/assets/AssetDatabase.h"
#include "engine/render/SceneLook.h"

namespace Grimhalde {

/// The look of the scene in `sceneFile`: the fog of its render settings and the spot and point
/// lights of the scene and of the prefabs it places, at any depth. Files that cannot be read
/// are passed over (the scene's load reports them).
Engine::SceneLook ReadSceneLook(const Engine::AssetDatabase& assets, const std::string& sceneFile);

}  // namespace Grimhalde
