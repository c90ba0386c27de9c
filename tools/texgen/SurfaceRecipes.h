#pragma once

#include "tools/texgen/TextureCanvas.h"

namespace GrimhaldeTexgen {

// Tiling surfaces in light neutral tones: the material's color tints them, so one wallpaper
// serves every room in its own color. Each tile is one metre of the surface.

/// Damask rosettes between thin stripes, with faded stains.
TextureCanvas Wallpaper();
/// Long grain with slow rings and fine streaks, along the picture's height.
TextureCanvas Wood();
/// Four planks across, dark seams, a butt joint in each plank at its own height.
TextureCanvas Floorboards();
/// Rough blocks in offset courses with deep mortar joints.
TextureCanvas CellarStone();
/// Broad and narrow upright stripes with a fine line between, on faded paper.
TextureCanvas StripedWallpaper();
/// Wood panelling: two raised panels a metre, their bevels catching the light, in grained frames.
TextureCanvas Panelling();
/// Bare lime plaster, cracked and stained by damp.
TextureCanvas Plaster();

}  // namespace GrimhaldeTexgen
