#pragma once

#include <string>

#include "engine/assets/AssetStream.h"
#include "engine/core/Result.h"

namespace Engine {

/// A file that ships inside the app's package, opened through SDL (SDL_RWFromFile): on a phone
/// `name` is a path among the package's assets ("grimhalde.pak"), read in place; on the desktop
/// it is a path on disk. Opening one loads SDL. The failure names the file and SDL's reason.
Result<AssetStream> OpenPackagedFile(const std::string& name);

}  // namespace Engine
