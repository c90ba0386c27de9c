#pragma once

#include "tools/texgen/TextureCanvas.h"

namespace GrimhaldeTexgen {

// Old oil paintings, dark with age: full color, shown as painted (the canvas material is white).

/// Three sitters (0 a lady with her hair up, 1 a bearded man, 2 a pale girl) before a dark
/// ground, lit from the upper left.
TextureCanvas Portrait(int sitter);
/// Three night views (0 a house on a hill with one lit window, 1 a dead tree under the moon,
/// 2 the sea with the moon's path).
TextureCanvas Landscape(int view);

}  // namespace GrimhaldeTexgen
