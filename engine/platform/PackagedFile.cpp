/*
 * Wraps an SDL file handle in an AssetStream, or turns SDL's open error into a Failure value.
 */
#include "engine/platform/PackagedFile.h"

#include <SDL.h>

namespace Engine {

Result<AssetStream> OpenPackagedFile(const std::string& name) {
    SDL_RWops* ops = SDL_RWFromFile(name.c_str(), "rb");
    if (ops == nullptr) {
        return Failure{"cannot open '" + name + "' in the package: " + SDL_GetError()};
    }
    return AssetStream(ops, name);
}

}  // namespace Engine
