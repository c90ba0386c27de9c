#pragma once

namespace ProjectGrimhalde {

/// Registers the screens and HUD classes with the type registry, so scene files can name them.
void RegisterUITypes();

}  // namespace ProjectGrimhalde
