#pragma once

namespace ProjectGrimhalde {

/// Registers the interaction classes (items, locks, doors, the puzzle, props, exits and the
/// interaction button) with the type registry, so scene files can name them.
void RegisterInteractionTypes();

}  // namespace ProjectGrimhalde
