#pragma once

namespace ProjectGrimhalde {

/// Registers the ghost's classes (for now the chasing mover) with the type registry.
void RegisterGhostTypes();

}  // namespace ProjectGrimhalde
