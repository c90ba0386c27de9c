#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetSource.h"

namespace Grimhalde {

/// Where the game's data lies: the folders, or the packed archive, an asset is looked up in, in
/// order. `Sources` reads them (opened while looking), `Roots` names them.
struct AssetFolders {
    std::vector<std::filesystem::path> Roots;
    std::vector<std::shared_ptr<const Engine::AssetSource>> Sources;
    std::string Origin;  // how they were found, for the log: "--assets", "the build tree", ...
};

/// The outcome of looking for the game's data. `Status` is 0 when `Found` holds the folders,
/// 2 when --assets names nothing usable (a wrong command line), 1 when nothing was found;
/// `Message` then says why, naming every place looked at.
struct AssetSearch {
    AssetFolders Found;
    int Status = 0;
    std::string Message;
};

/// Looks for the game's data, first match wins:
/// 1. `given` (--assets DIR or --assets FILE.pak) when not empty,
/// 2. `environment` (GRIMHALDE_ASSETS, the same) when set and not empty,
/// 3. the build tree: `BuildTreeFile` beside the executable lists the source and generated
///    asset folders, relative to the executable's folder,
/// 4. the installed data: `InstalledFolder` under the executable's prefix (the folder above
///    the one the executable lies in): its archive `grimhalde.pak`, or the folder's loose files
///    when there is no archive.
/// A place counts only when one of its folders (or its archive) holds `markerFile` (the
/// start-up scene); a place named by `given` or `environment` that does not is reported, not
/// passed over, and so is an archive that cannot be read (status 1, naming the archive).
AssetSearch FindAssetFolders(const std::string& given, const char* environment,
                             const std::filesystem::path& executableFolder,
                             const std::string& markerFile);

/// The archive `name` among the app package's own files, opened through SDL (on a phone the
/// package's assets; elsewhere a path on disk): where a phone finds its data, after --assets and
/// the variable. Status 1 with the reason when it cannot be opened or holds no `markerFile`.
AssetSearch FindPackagedArchive(const std::string& name, const std::string& markerFile);

/// Written by the build beside the executable; never installed.
inline constexpr const char* BuildTreeFile = "asset-folders.txt";
/// The installed data, under the prefix.
inline constexpr const char* InstalledFolder = "share/games/grimhalde";
/// The environment variable that names the data folder.
inline constexpr const char* AssetsVariable = "GRIMHALDE_ASSETS";

}  // namespace Grimhalde
