#pragma once

#include <random>

#include "tests/hazards/HazardRun.h"

namespace Hazards {

/// A toolkit save (binary or JSON) with damaged bytes, or an intact file holding a hostile
/// value tree, is read as a record: never a crash, and a record read writes back as itself.
CaseOutcome MutatedToolkitSave(std::mt19937_64& random, long index);

}  // namespace Hazards
