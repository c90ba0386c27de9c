#pragma once

#include <filesystem>

namespace Engine {

/// The folder the running executable lies in, symbolic links resolved; empty when the platform
/// cannot tell. Read from the process's own entry where there is one, so a headless run does
/// not open SDL for it; elsewhere SDL's base path.
std::filesystem::path ExecutableFolder();

}  // namespace Engine
