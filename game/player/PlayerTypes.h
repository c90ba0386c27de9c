#pragma once

namespace ProjectGrimhalde {

/// Registers the player's classes (movement, footsteps, looking, sensitivity and the movement
/// configuration asset) with the type registry, so scene files can name them.
void RegisterPlayerTypes();

}  // namespace ProjectGrimhalde
