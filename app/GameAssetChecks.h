#pragma once

#include <string>
#include <vector>

#include "engine/assets/AssetValidator.h"

namespace Grimhalde {

/// What the game needs of its scenes and prefabs beyond what loading checks, for
/// --validate-assets: the start-up scene's objects and singletons (a persistent holder with the
/// scene switcher and the save system on or under it, Bootstrap, the ads initialization, the
/// frame-rate setter), no scene holding a singleton twice, the player's required parts (its
/// controller, movement, looking, camera and walking effect, with their references set), and every
/// animation event reaching a method whose audio sources are set. `startupScene` is the scene file
/// of build index 0.
std::vector<Engine::AssetCheck> GameAssetChecks(const std::string& startupScene);

}  // namespace Grimhalde
