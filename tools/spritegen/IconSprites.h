#pragma once

#include "tools/spritegen/HandSprite.h"

namespace SpriteGen {

// The HUD buttons' icons: light shapes with a thin dark rim, readable on the dark discs and on
// any scene behind them. Tinted by the image that shows them.

/// An open hand, fingers up: use what the view points at.
Picture UseIcon(int size);
/// A torch held at a slant with its beam: the flashlight switch.
Picture TorchIcon(int size);
/// Two upright bars: pause.
Picture PauseIcon(int size);

}  // namespace SpriteGen
