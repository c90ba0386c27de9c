/*
 * Picks, checks and marks the folder for the game's data. DefaultPath only returns a path, while
 * Use creates the folder and hands it to Application. UseGiven puts an ownership check before Use
 * and writes the marker after it, so a folder marked once is accepted later without listing its
 * entries.
 */
#include "engine/services/PersistentDataFolder.h"

#include <filesystem>
#include <fstream>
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
    // SDL allocated the string, so it is copied before SDL_free releases it.
    std::string path(raw);
    SDL_free(raw);
    // Stopping at one character keeps a bare "/" from becoming an empty path.
    while (path.size() > 1 && (path.back() == '/' || path.back() == '\\')) {
        path.pop_back();
    }
    return path;
}

Result<void> PersistentDataFolder::Use(const std::string& path) {
    namespace fs = std::filesystem;
    if (path.empty()) {
        return Failure{"the data folder path is empty"};
    }
    std::error_code code;
    fs::create_directories(path, code);
    if (!fs::is_directory(path, code)) {
        return Failure{"'" + path + "' is not a folder and cannot be created" +
                       (code ? " (" + code.message() + ")" : std::string())};
    }
    std::string normal = path;
    while (normal.size() > 1 && normal.back() == '/') {
        normal.pop_back();
    }
    Application::SetPersistentDataPath(normal);
    return {};
}

namespace {

bool IsOwnEntry(const std::filesystem::directory_entry& entry,
                const std::vector<std::string>& ownEntries) {
    const std::string name = entry.path().filename().string();
    std::error_code code;
    const bool folder = entry.is_directory(code) && !entry.is_symlink(code);
    const bool file = entry.is_regular_file(code) && !entry.is_symlink(code);
    for (std::string pattern : ownEntries) {
        const bool wantsFolder = !pattern.empty() && pattern.back() == '/';
        if (wantsFolder) {
            pattern.pop_back();
        }
        const bool prefix = !pattern.empty() && pattern.back() == '*';
        if (prefix) {
            pattern.pop_back();
        }
        const bool named = prefix ? name.rfind(pattern, 0) == 0 : name == pattern;
        if (named && (wantsFolder ? folder : file)) {
            return true;
        }
    }
    return false;
}

}  // namespace

Result<void> PersistentDataFolder::UseGiven(const std::string& path,
                                            const std::vector<std::string>& ownEntries) {
    namespace fs = std::filesystem;
    std::error_code code;
    const fs::file_status status = fs::status(path, code);
    // A missing path skips the ownership check, as there is nothing in it to protect; Use creates
    // it.
    if (fs::exists(status)) {
        if (!fs::is_directory(status)) {
            return Failure{"'" + path + "' is not a folder"};
        }
        if (!fs::exists(fs::path(path) / MarkerFile, code)) {
            for (fs::directory_iterator it(path, code), end; it != end; it.increment(code)) {
                if (!IsOwnEntry(*it, ownEntries)) {
                    return Failure{"'" + path + "' is not the game's own folder: it holds '" +
                                   it->path().filename().string() +
                                   "'; the game keeps its files in a folder of its own, so give "
                                   "an empty or a new folder"};
                }
            }
            // A failed listing turns the iterator into the end one, so the loop stops as if it
            // were done; only `code` tells the two apart.
            if (code) {
                return Failure{"'" + path + "' cannot be listed (" + code.message() + ")"};
            }
        }
    }
    if (Result<void> used = Use(path); !used.Ok()) {
        return used;
    }
    const fs::path marker = fs::path(path) / MarkerFile;
    if (!fs::exists(marker, code)) {
        // An ofstream creates no folders, so the marker's sub-folder has to exist first.
        fs::create_directories(marker.parent_path(), code);
        std::ofstream(marker) << "This folder holds Grimhalde's own files.\n";
        // A missing marker is not a failure: the folder is already in use, and a later call checks
        // its entries again.
        if (!fs::exists(marker, code)) {
            spdlog::warn("the data folder's marker '{}' cannot be written", marker.string());
        }
    }
    return {};
}

}  // namespace Engine
