#include "app/AssetFolders.h"

#include <fstream>
#include <system_error>

#include <fmt/format.h>

namespace Grimhalde {
namespace {

namespace fs = std::filesystem;

std::string Quoted(const fs::path& path) {
    return fmt::format("'{}'", path.string());
}

bool HoldsMarker(const std::vector<fs::path>& roots, const std::string& markerFile) {
    std::error_code error;
    for (const fs::path& root : roots) {
        if (fs::is_regular_file(root / markerFile, error)) {
            return true;
        }
    }
    return false;
}

/// A folder the player named: it must be a folder and hold the game's scenes.
AssetSearch FromNamedFolder(const fs::path& folder, const std::string& origin,
                            int statusWhenMissing, const std::string& markerFile) {
    AssetSearch search;
    std::error_code error;
    if (!fs::is_directory(folder, error)) {
        search.Status = statusWhenMissing;
        search.Message = origin + " " + Quoted(folder) +
                         (fs::exists(folder, error) ? " is not a folder" : " does not exist");
        return search;
    }
    if (!HoldsMarker({folder}, markerFile)) {
        search.Status = 1;
        search.Message =
            origin + " " + Quoted(folder) + " holds no game data (no " + markerFile + " in it)";
        return search;
    }
    search.Found = {{fs::absolute(folder, error)}, origin};
    return search;
}

/// The folders the build tree's list names, relative to the executable's folder; empty when
/// there is no list.
std::vector<fs::path> BuildTreeFolders(const fs::path& executableFolder) {
    std::vector<fs::path> roots;
    std::ifstream list(executableFolder / BuildTreeFile);
    std::string line;
    while (std::getline(list, line)) {
        if (!line.empty()) {
            roots.push_back((executableFolder / line).lexically_normal());
        }
    }
    return roots;
}

}  // namespace

AssetSearch FindAssetFolders(const std::string& given, const char* environment,
                             const fs::path& executableFolder, const std::string& markerFile) {
    if (!given.empty()) {
        return FromNamedFolder(given, "--assets", 2, markerFile);
    }
    if (environment != nullptr && *environment != '\0') {
        return FromNamedFolder(environment, AssetsVariable, 1, markerFile);
    }
    AssetSearch search;
    std::vector<std::string> looked;
    if (!executableFolder.empty()) {
        const std::vector<fs::path> built = BuildTreeFolders(executableFolder);
        if (!built.empty() && HoldsMarker(built, markerFile)) {
            search.Found = {built, "the build tree"};
            return search;
        }
        for (const fs::path& folder : built) {
            looked.push_back(Quoted(folder));
        }
        if (built.empty()) {
            looked.push_back(Quoted(executableFolder / BuildTreeFile));
        }
        const fs::path installed =
            (executableFolder.parent_path() / InstalledFolder).lexically_normal();
        if (HoldsMarker({installed}, markerFile)) {
            search.Found = {{installed}, "the installed data"};
            return search;
        }
        looked.push_back(Quoted(installed));
    }
    search.Status = 1;
    search.Message = "no game data found; looked in ";
    for (size_t i = 0; i < looked.size(); ++i) {
        if (i > 0) {
            search.Message += ", ";
        }
        search.Message += looked[i];
    }
    if (looked.empty()) {
        search.Message += "nothing: the executable's folder is unknown";
    }
    search.Message += std::string("; name the data folder with --assets DIR or ") + AssetsVariable;
    return search;
}

}  // namespace Grimhalde
