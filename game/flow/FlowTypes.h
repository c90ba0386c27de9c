#pragma once

namespace ProjectGrimhalde {

/// Registers the game-flow classes (and the advertising classes they rely on) with the type
/// registry, so scene files can name them.
void RegisterFlowTypes();

}  // namespace ProjectGrimhalde
