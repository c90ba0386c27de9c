/*
 * Serves assets from a directory tree under names relative to its root, using the non-throwing
 * filesystem calls so that an unreadable entry counts as absent.
 */
#include "engine/assets/FolderAssetSource.h"

#include <algorithm>
#include <system_error>

#include <fmt/format.h>

namespace Engine {

FolderAssetSource::FolderAssetSource(std::filesystem::path root) : _root(std::move(root)) {}

std::string FolderAssetSource::Describe() const {
    return fmt::format("folder '{}'", _root.string());
}

bool FolderAssetSource::Contains(const std::string& path) const {
    std::error_code error;
    return !path.empty() && std::filesystem::is_regular_file(_root / path, error);
}

Result<AssetStream> FolderAssetSource::Open(const std::string& path) const {
    if (!Contains(path)) {
        return Failure{fmt::format("{} has no file '{}'", Describe(), path)};
    }
    return AssetStream::OpenFile(_root / path, path);
}

std::vector<std::string> FolderAssetSource::List(const std::string& folder) const {
    std::vector<std::string> paths;
    const std::filesystem::path top = folder.empty() ? _root : _root / folder;
    std::error_code error;
    // A missing folder sets `error` at construction and gives an empty list; an error during the
    // walk ends it with the paths found so far.
    for (std::filesystem::recursive_directory_iterator it(top, error), end; !error && it != end;
         it.increment(error)) {
        std::error_code typeError;
        if (it->is_regular_file(typeError)) {
            paths.push_back(it->path().lexically_relative(_root).generic_string());
        }
    }
    // Directory order is unspecified, so sorting makes the result repeatable.
    std::sort(paths.begin(), paths.end());
    return paths;
}

}  // namespace Engine
