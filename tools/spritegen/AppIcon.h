#pragma once

#include "tools/spritegen/HandSprite.h"

namespace SpriteGen {

/// The game's icon, for the desktop's menus and the window: the pale ghost in a dark rounded
/// square, a torch's beam reaching for her from the lower left. Square, `size` pixels.
Picture AppIcon(int size);

/// The sizes the desktop's icon theme gets, in pixels.
inline constexpr int AppIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256, 512};

}  // namespace SpriteGen
