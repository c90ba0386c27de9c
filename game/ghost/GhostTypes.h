#pragma once

namespace ProjectGrimhalde {

/// Registers the ghost's classes (her, her scheduler, her mover, the torch) with the type registry.
void RegisterGhostTypes();

}  // namespace ProjectGrimhalde
