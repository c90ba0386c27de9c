#pragma once

#include <random>
#include <string>
#include <vector>

#include "tests/hazards/HazardRun.h"

namespace Hazards {

/// The game's scene and prefab files, relative to the assets root.
std::vector<std::string> GameSceneAndPrefabFiles();

/// One of `files`, damaged (bytes or structure) or made to fan out into many objects, is
/// validated as --validate-assets does; a damaged start-up scene is also run for some frames.
CaseOutcome MutatedScene(std::mt19937_64& random, long index,
                         const std::vector<std::string>& files);

}  // namespace Hazards
