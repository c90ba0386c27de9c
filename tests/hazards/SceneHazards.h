#pragma once

#include <random>
#include <string>
#include <vector>

#include "tests/hazards/HazardRun.h"
#include "tests/hazards/JsonConformance.h"

namespace Hazards {

/// The game's scene and prefab files, relative to the assets root.
std::vector<std::string> GameSceneAndPrefabFiles();

/// One of `files`, damaged (bytes or structure) or made to fan out into many objects, is
/// validated as --validate-assets does; a damaged start-up scene is also run for some frames.
CaseOutcome MutatedScene(std::mt19937_64& random, long index,
                         const std::vector<std::string>& files);

/// The connectivity configuration damaged (bytes or structure) loads with the tests' loopback
/// address still set, and the start-up runs with it: the address must hold whatever the damage.
CaseOutcome MutatedConfig(std::mt19937_64& random, long index);

/// The kinds of file a conformance case is fed as: a scene, the start-up scene (also run), a
/// prefab, the connectivity configuration, the save, the options, a toolkit JSON save.
const std::vector<std::string>& ConformanceFileKinds();

/// `json` as a file of `kind`, through the game's reader of that kind: never a crash or a hang;
/// a configuration keeps the loopback address, a save or options file that is not read is kept.
CaseOutcome ConformanceCaseAsFile(const JsonCase& json, const std::string& kind);

}  // namespace Hazards
