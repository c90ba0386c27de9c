#pragma once

#include <filesystem>
#include <string>

namespace Grimhalde {

/// Where the screenshot key puts its pictures: the player's pictures folder when there is one
/// (the desktop's user-dirs setting, else ~/Pictures when it exists), otherwise the data
/// folder's `Screenshots/` sub-folder (which deleting the progress leaves alone). Never the
/// working folder, which may be the game's checkout.
class ScreenshotFolder {
public:
    /// `home` and `configHome` as $HOME and $XDG_CONFIG_HOME (either may be empty).
    static std::filesystem::path Choose(const std::string& home, const std::string& configHome,
                                        const std::string& dataFolder);
    /// Choose() with this process's environment and data folder.
    static std::filesystem::path ForThisRun();
    /// A file in `folder` that does not exist yet, named after `stamp` (such as
    /// "20261223-163000"): grimhalde-STAMP.png, else grimhalde-STAMP-2.png and so on.
    static std::filesystem::path NewFile(const std::filesystem::path& folder,
                                         const std::string& stamp);

    static constexpr const char* DataSubfolder = "Screenshots";
};

}  // namespace Grimhalde
