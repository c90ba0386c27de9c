#pragma once

#include <string>

namespace Grimhalde {

/// The game's version, from the project's own ("1.0.0").
const char* GameVersion();

/// What --version prints: the name and version, and the commit when built from a git checkout
/// ("Grimhalde 1.0.0 (commit 1da7370)").
std::string GameVersionLine();

}  // namespace Grimhalde
