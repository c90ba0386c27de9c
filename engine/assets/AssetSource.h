#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/AssetStream.h"
#include "engine/core/Result.h"

namespace Engine {

/// One place the game's asset tree is read from: a folder, or the packed archive. Paths are
/// asset paths in normal form ("config/MovementConfig.json", see AssetDatabase::NormalizePath).
/// Every call may come from any thread.
class AssetSource {
public:
    virtual ~AssetSource() = default;

    /// The folder or the archive file, as it was named.
    virtual const std::filesystem::path& Location() const = 0;
    /// "folder '/x/assets'" or "archive '/x/grimhalde.pak'", for messages.
    virtual std::string Describe() const = 0;
    /// The source holds a file at `path`.
    virtual bool Contains(const std::string& path) const = 0;
    /// The file at `path`, opened for reading; the failure names the source and the path.
    virtual Result<AssetStream> Open(const std::string& path) const = 0;
    /// The paths of every file under `folder` ("scenes"; empty for the whole tree), sorted.
    virtual std::vector<std::string> List(const std::string& folder) const = 0;
    /// A sealed source was made whole from the asset tree (the archive): a file the game asks
    /// for and does not find in it means the data does not match the game.
    virtual bool Sealed() const { return false; }
    /// The first read that found the source damaged ("'ARCHIVE:ENTRY' could not be read: ..."),
    /// empty while none has. Past such a read the game cannot trust its data.
    virtual std::string Damage() const { return {}; }
};

}  // namespace Engine
