#pragma once

#include <string>

namespace Hazards {

/// The whole file as bytes; empty when it cannot be read.
std::string ReadFile(const std::string& path);

/// The bytes `expected` are somewhere in the folder or below it: kept aside, or left in place.
bool KeptSomewhere(const std::string& folder, const std::string& expected);

}  // namespace Hazards
