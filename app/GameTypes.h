#pragma once

namespace Grimhalde {

/// Registers every class the game's scene files and configuration assets may name.
void RegisterGameTypes();

}  // namespace Grimhalde
