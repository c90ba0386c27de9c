/*
 * Picks the folder for screenshots and a free file name in it. ForThisRun passes the environment
 * to Choose, which takes the first match: the folder set in user-dirs.dirs, then Pictures under
 * the home folder, then a sub-folder of the data folder. The first two must already exist; the
 * last is returned unchecked, and nothing is created here, so the caller must make it before
 * writing.
 */
#include "app/ScreenshotFolder.h"

#include <cstdlib>
#include <fstream>
#include <system_error>

#include "engine/core/Clock.h"

namespace Grimhalde {
namespace {

// The empty path counts as no folder, so a failed lookup can be passed straight in; a file-system
// error gives false instead of throwing.
bool IsFolder(const std::filesystem::path& path) {
    std::error_code error;
    return !path.empty() && std::filesystem::is_directory(path, error);
}

// The XDG_PICTURES_DIR line of user-dirs.dirs: XDG_PICTURES_DIR="$HOME/Pictures". Empty when
// the file or the line is missing, or the folder is switched off (set to $HOME itself).
std::filesystem::path PicturesFromUserDirs(const std::string& home,
                                           const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string line;
    const std::string key = "XDG_PICTURES_DIR=";
    while (std::getline(in, line)) {
        // True only when the line starts with the key, which passes over lines commented out with
        // '#'. The first match decides, as every path below returns.
        if (line.rfind(key, 0) != 0) {
            continue;
        }
        std::string value = line.substr(key.size());
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
            value = value.substr(1, value.size() - 2);
        }
        if (value.rfind("$HOME", 0) == 0) {
            if (home.empty()) {
                return {};
            }
            // Skips the five characters of "$HOME": with home "/home/player", "$HOME/Pictures"
            // becomes "/home/player/Pictures".
            value = home + value.substr(5);
        }
        // Adds a trailing slash to both sides, so that "/home/player" and "/home/player/" compare
        // as equal.
        const auto asFolder = [](const std::filesystem::path& path) {
            return (path / "").lexically_normal();
        };
        const std::filesystem::path folder(value);
        if (folder.is_relative() || (!home.empty() && asFolder(folder) == asFolder(home))) {
            return {};
        }
        return folder.lexically_normal();
    }
    return {};
}

}  // namespace

std::filesystem::path ScreenshotFolder::Choose(const std::string& home,
                                               const std::string& configHome,
                                               const std::string& dataFolder) {
    const std::filesystem::path config = !configHome.empty() ? std::filesystem::path(configHome)
                                         : !home.empty() ? std::filesystem::path(home) / ".config"
                                                         : std::filesystem::path();
    if (!config.empty()) {
        const std::filesystem::path pictures =
            PicturesFromUserDirs(home, config / "user-dirs.dirs");
        if (IsFolder(pictures)) {
            return pictures;
        }
    }
    if (!home.empty() && IsFolder(std::filesystem::path(home) / "Pictures")) {
        return std::filesystem::path(home) / "Pictures";
    }
    return std::filesystem::path(dataFolder) / DataSubfolder;
}

std::filesystem::path ScreenshotFolder::ForThisRun() {
    const auto variable = [](const char* name) {
        const char* value = std::getenv(name);
        return std::string(value != nullptr ? value : "");
    };
    return Choose(variable("HOME"), variable("XDG_CONFIG_HOME"),
                  Engine::Application::PersistentDataPath());
}

std::filesystem::path ScreenshotFolder::NewFile(const std::filesystem::path& folder,
                                                const std::string& stamp) {
    std::filesystem::path file = folder / ("grimhalde-" + stamp + ".png");
    std::error_code error;
    // A failed existence check reads as "not there" and ends the search; the bound keeps it
    // finite, with -9999 the last suffix.
    for (int n = 2; std::filesystem::exists(file, error) && n < 10000; ++n) {
        file = folder / ("grimhalde-" + stamp + "-" + std::to_string(n) + ".png");
    }
    return file;
}

}  // namespace Grimhalde
