#pragma once

#include <random>
#include <string>

#include "tests/hazards/HazardRun.h"

namespace Hazards {

/// A toolkit save (binary or JSON) with damaged bytes, or an intact file holding a hostile
/// value tree, is read as a record: never a crash, and a record read writes back as itself.
/// One case in ten is a large file (2 to 8 MB) of a shape that costs the most per byte: nulls,
/// empty strings, empty lists, empty records or nested lists.
CaseOutcome MutatedToolkitSave(std::mt19937_64& random, long index);

/// `text` as a JSON toolkit save under `folder` (the persistent-data folder), whole and as the
/// record of a well-formed file, read as a record: never a crash.
CaseOutcome ToolkitJsonFile(const std::string& folder, const std::string& text);

}  // namespace Hazards
