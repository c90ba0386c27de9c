#include "engine/services/PersistentDataFolder.h"

#include <filesystem>
#include <system_error>

#include <SDL.h>
#include <spdlog/spdlog.h>

#include "engine/core/Clock.h"

namespace Engine {

std::string PersistentDataFolder::DefaultPath() {
    char* raw = SDL_GetPrefPath("Quillmere", "Grimhalde");
    if (raw == nullptr) {
        spdlog::error("the platform gives no folder for the game's data: {}", SDL_GetError());
        return {};
    }
    std::string path(raw);
    SDL_free(raw);
    while (path.size() > 1 && (path.back() == '/' || path.back() == '\\')) {
        path.pop_back();
    }
    return path;
}

bool PersistentDataFolder::Use(const std::string& path, std::string& error) {
    namespace fs = std::filesystem;
    if (path.empty()) {
        error = "the data folder path is empty";
        return false;
    }
    std::error_code code;
    fs::create_directories(path, code);
    if (!fs::is_directory(path, code)) {
        error = "'" + path + "' is not a folder and cannot be created" +
                (code ? " (" + code.message() + ")" : std::string());
        return false;
    }
    std::string normal = path;
    while (normal.size() > 1 && normal.back() == '/') {
        normal.pop_back();
    }
    Application::SetPersistentDataPath(normal);
    return true;
}

}  // namespace Engine
