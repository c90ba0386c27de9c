#pragma once

#include <string>

#include "tests/support/TextFile.h"

namespace Hazards {

using GrimhaldeTest::ReadFile;

/// The bytes `expected` are somewhere in the folder or below it: kept aside, or left in place.
bool KeptSomewhere(const std::string& folder, const std::string& expected);

}  // namespace Hazards
