/*
 * Finds the program's own folder from the /proc link first and falls back to SDL's base path.
 */
#include "engine/platform/ExecutableFolder.h"

#include <string>
#include <system_error>

#include <SDL.h>

namespace Engine {

std::filesystem::path ExecutableFolder() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error && self.is_absolute()) {
        return self.parent_path();
    }
    char* base = SDL_GetBasePath();
    if (base == nullptr) {
        return {};
    }
    std::string folder(base);
    SDL_free(base);
    // SDL ends its path with a separator; the size test keeps a bare "/" from becoming empty.
    while (folder.size() > 1 && folder.back() == '/') {
        folder.pop_back();
    }
    return folder;
}

}  // namespace Engine
