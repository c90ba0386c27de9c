/*
 * Finds the game's data and opens it as a list of asset sources, or explains in an AssetSearch why
 * it could not. FindAssetFolders tries a named place first, then the build tree's list, then the
 * installed archive or folder; on Android the package's archive replaces the last two. A named
 * place or an existing installed archive ends the search even when it turns out unusable. Whatever
 * the route, a place is accepted only if one of its opened sources contains the marker file.
 */
#include "app/AssetFolders.h"

#include <algorithm>
#include <fstream>
#include <system_error>

#include <fmt/format.h>

#include "engine/assets/ArchiveAssetSource.h"
#include "engine/assets/FolderAssetSource.h"
#include "engine/platform/PackagedFile.h"

namespace Grimhalde {
namespace {

namespace fs = std::filesystem;

std::string Quoted(const fs::path& path) {
    return fmt::format("'{}'", path.string());
}

using SourceList = std::vector<std::shared_ptr<const Engine::AssetSource>>;

// One source with the marker is enough for the whole list, so the other folders of a build tree
// need not have it. An empty list gives false.
bool HoldsMarker(const SourceList& sources, const std::string& markerFile) {
    return std::any_of(sources.begin(), sources.end(),
                       [&](const auto& source) { return source->Contains(markerFile); });
}

SourceList FolderSources(const std::vector<fs::path>& folders) {
    SourceList sources;
    for (const fs::path& folder : folders) {
        sources.push_back(std::make_shared<Engine::FolderAssetSource>(folder));
    }
    return sources;
}

/// The sources found in `sources`, or the status and message when they hold no game data.
AssetSearch Holding(const fs::path& place, SourceList sources, const std::string& origin,
                    const std::string& markerFile) {
    AssetSearch search;
    if (!HoldsMarker(sources, markerFile)) {
        search.Status = 1;
        search.Message =
            origin + " " + Quoted(place) + " holds no game data (no " + markerFile + " in it)";
        return search;
    }
    search.Found = {{place}, std::move(sources), origin};
    return search;
}

/// A place that holds the marker, as found; otherwise the status and the message.
AssetSearch FromPlace(const fs::path& place, const std::string& origin,
                      const std::string& markerFile) {
    AssetSearch search;
    std::error_code error;
    const fs::path absolute = fs::absolute(place, error);
    SourceList sources;
    // Whatever is not a folder is opened as an archive, so callers first make sure that something
    // is there. The sources get the absolute path, which still holds if the working directory
    // changes later.
    if (fs::is_directory(place, error)) {
        sources = FolderSources({absolute});
    } else {
        Engine::Result<std::shared_ptr<Engine::ArchiveAssetSource>> archive =
            Engine::ArchiveAssetSource::OpenFile(absolute);
        if (!archive.Ok()) {
            search.Status = 1;
            search.Message = origin + ": " + archive.Error();
            return search;
        }
        sources.push_back(std::move(archive).Value());
    }
    return Holding(absolute, std::move(sources), origin, markerFile);
}

/// A folder or an archive the player named: it must hold the game's scenes.
AssetSearch FromNamedFolder(const fs::path& folder, const std::string& origin,
                            int statusWhenMissing, const std::string& markerFile) {
    std::error_code error;
    // The extension test is exact, so "data.PAK" is refused even when the file exists.
    const bool archive = fs::is_regular_file(folder, error) && folder.extension() == ".pak";
    // statusWhenMissing covers just this case: an existing folder without the marker gets status 1
    // from Holding, even when --assets named it.
    if (!fs::is_directory(folder, error) && !archive) {
        AssetSearch search;
        search.Status = statusWhenMissing;
        search.Message = origin + " " + Quoted(folder) +
                         (fs::exists(folder, error) ? " is not a folder or a .pak archive"
                                                    : " does not exist");
        return search;
    }
    return FromPlace(folder, origin, markerFile);
}

/// The folders the build tree's list names, relative to the executable's folder; empty when
/// there is no list.
std::vector<fs::path> BuildTreeFolders(const fs::path& executableFolder) {
    // A list that cannot be opened makes the first getline fail, which gives the empty result.
    // With the executable in "/b/bin", a line "../assets" becomes "/b/assets"; this works on the
    // text alone and does not need the folder to exist.
    std::vector<fs::path> roots;
    std::ifstream list(executableFolder / BuildTreeFile);
    std::string line;
    while (std::getline(list, line)) {
        // An empty line would otherwise add the executable's own folder as a root.
        if (!line.empty()) {
            roots.push_back((executableFolder / line).lexically_normal());
        }
    }
    return roots;
}

}  // namespace

AssetSearch FindPackagedArchive(const std::string& name, const std::string& markerFile) {
    const std::string origin = "the app's package";
    Engine::Result<Engine::AssetStream> packaged = Engine::OpenPackagedFile(name);
    if (!packaged.Ok()) {
        AssetSearch search;
        search.Status = 1;
        search.Message = origin + ": " + packaged.Error();
        return search;
    }
    Engine::Result<std::shared_ptr<Engine::ArchiveAssetSource>> archive =
        Engine::ArchiveAssetSource::FromStream(std::move(packaged).Value(), name);
    if (!archive.Ok()) {
        AssetSearch search;
        search.Status = 1;
        search.Message = origin + ": " + archive.Error();
        return search;
    }
    return Holding(name, {std::move(archive).Value()}, origin, markerFile);
}

AssetSearch FindAssetFolders(const std::string& given, const char* environment,
                             const fs::path& executableFolder, const std::string& markerFile) {
    if (!given.empty()) {
        return FromNamedFolder(given, "--assets", 2, markerFile);
    }
    if (environment != nullptr && *environment != '\0') {
        return FromNamedFolder(environment, AssetsVariable, 1, markerFile);
    }
#if defined(__ANDROID__)
    // A phone has no prefix to search: the archive is one of the package's assets.
    return FindPackagedArchive(Engine::ArchiveAssetSource::FileName, markerFile);
#endif
    AssetSearch search;
    std::vector<std::string> looked;
    if (!executableFolder.empty()) {
        const std::vector<fs::path> built = BuildTreeFolders(executableFolder);
        SourceList builtSources = FolderSources(built);
        // Once one folder has the marker the whole list is kept, in the file's order, because
        // assets are looked up in that order.
        if (!built.empty() && HoldsMarker(builtSources, markerFile)) {
            search.Found = {built, std::move(builtSources), "the build tree"};
            return search;
        }
        for (const fs::path& folder : built) {
            looked.push_back(Quoted(folder));
        }
        // There are no folders to name here, so the message points to the list file that was
        // looked for.
        if (built.empty()) {
            looked.push_back(Quoted(executableFolder / BuildTreeFile));
        }
        // The prefix is the parent of the executable's folder: "/usr/bin" gives
        // "/usr/share/games/grimhalde". The folder must come without a trailing slash, since
        // parent_path of "/usr/bin/" is "/usr/bin".
        const fs::path installed =
            (executableFolder.parent_path() / InstalledFolder).lexically_normal();
        std::error_code error;
        // An archive that is there is the data, read or not: a damaged one is reported, never
        // passed over for loose files that may be older.
        if (const fs::path archive = installed / Engine::ArchiveAssetSource::FileName;
            fs::exists(archive, error)) {
            return FromPlace(archive, "the installed data", markerFile);
        }
        if (SourceList folder = FolderSources({installed}); HoldsMarker(folder, markerFile)) {
            search.Found = {{installed}, std::move(folder), "the installed data"};
            return search;
        }
        looked.push_back(Quoted(installed / Engine::ArchiveAssetSource::FileName));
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
    // Without an executable folder both searches above are skipped, and the sentence would break
    // off after "looked in".
    if (looked.empty()) {
        search.Message += "nothing: the executable's folder is unknown";
    }
    search.Message += std::string("; name the data folder or archive with --assets PATH or ") +
                      AssetsVariable;
    return search;
}

}  // namespace Grimhalde
