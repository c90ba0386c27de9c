#pragma once

namespace ProjectGrimhalde {

/// Registers the interaction classes (the raycaster) with the type
/// registry, so scene files can name them.
void RegisterInteractionTypes();

}  // namespace ProjectGrimhalde
