#pragma once

#include <random>

#include "tests/hazards/HazardRun.h"

namespace Hazards {

/// The game executable itself, headless, started on a damaged save.json, into the menu, a
/// press of Play and some seconds of the play scene, then the quit save: it must end normally
/// (status 0) and the damaged file must be kept somewhere in the data folder.
CaseOutcome GameOnFuzzedSave(std::mt19937_64& random, long index);

}  // namespace Hazards
