#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetSource.h"
#include "engine/assets/AssetStream.h"
#include "engine/assets/ProblemLog.h"
#include "engine/core/Asset.h"
#include "engine/core/Result.h"

namespace Engine {

class SceneDocument;

/// Where the game's files come from, and the one copy of each shared asset.
///
/// Asset paths are relative to an assets root and use '/' ("config/MovementConfig.json"). The
/// roots (folders, or the packed archive: AssetSource) are searched in order, so the build's
/// generated assets and the authored ones in the source tree both resolve; the first root
/// holding a path wins. Every asset byte the game reads comes through Open(). Each path is loaded once: the
/// same path yields the same object for the database's whole life, across scene loads.
///
/// Files are turned into assets by loaders chosen by the longest matching extension
/// (".anim.json" before ".json"). The database itself reads configuration assets, ".json" files
/// of the form {"type": "MovementConfig", "fields": {...}}: fields the file leaves out keep the
/// class's construction defaults, overrides (SetOverride) follow, then `OnLoaded()` runs.
class AssetDatabase {
public:
    /// Makes the asset from `file` (opened at its start), or says why it cannot.
    using Loader = std::function<Result<std::shared_ptr<Asset>>(AssetStream& file)>;

    /// Folders as roots.
    explicit AssetDatabase(std::vector<std::filesystem::path> roots = {});
    explicit AssetDatabase(std::vector<std::shared_ptr<const AssetSource>> sources);

    /// A folder as the last root.
    void AddRoot(std::filesystem::path root);
    void AddSource(std::shared_ptr<const AssetSource> source);
    const std::vector<std::shared_ptr<const AssetSource>>& Sources() const { return _sources; }

    /// "config//X.json", "./config/X.json" and "config\X.json" all become "config/X.json";
    /// empty when the path leaves the root ("../x").
    static std::string NormalizePath(std::string_view assetPath);
    /// Some root holds the file at the asset path.
    bool Contains(std::string_view assetPath) const;
    /// The file at the asset path, from the first root that holds it, opened for reading. The
    /// failure names the path and why ("not found under any assets root", a damaged archive
    /// entry). May be called from any thread.
    Result<AssetStream> Open(std::string_view assetPath) const;
    /// The asset paths of every file under `folder` in any root, each once, sorted.
    std::vector<std::string> ListFiles(std::string_view folder) const;

    /// Adds or replaces the loader for files ending in `extension` (".wav", ".anim.json").
    void RegisterLoader(std::string extension, Loader loader);
    bool HasLoaderFor(std::string_view assetPath) const;
    /// A registered loader serves the path (not only the database's configuration reading).
    bool HasOwnLoaderFor(std::string_view assetPath) const;

    /// The shared asset at `assetPath`, loaded on first use; nullptr when it is missing or
    /// failed. Problems inside the asset's file go to `problems`, once (a failure is
    /// remembered); a missing file is not reported there, as the caller names it with its own
    /// place (see FailureReason).
    std::shared_ptr<Asset> Load(std::string_view assetPath, ProblemLog& problems);
    /// As above, with every problem, a missing file too, only logged.
    std::shared_ptr<Asset> Load(std::string_view assetPath);
    template <class A>
    std::shared_ptr<A> Load(std::string_view assetPath) {
        return std::dynamic_pointer_cast<A>(Load(assetPath));
    }
    /// What makes the game's data unusable, once found: a root damaged (an archive entry that
    /// fails its checksum), or a file the game asked for missing when every root is sealed (the
    /// archive is the whole tree). Empty while the data is sound; the game stops on it.
    std::string DataProblem() const;
    /// Why the path's load failed ("not found under any assets root", ...); empty if it did not.
    std::string FailureReason(std::string_view assetPath) const;
    /// Drops what is remembered of the path, its asset or its failure, so that the next Load
    /// reads the file again and reports its problems there: a load made ahead of need whose
    /// problems must still reach the one that needs it. Only for an asset nobody holds yet.
    void Forget(std::string_view assetPath);
    /// Lets go of every loaded asset and kept document that nobody but the database holds (made
    /// ahead of need, or left by a scene that has closed), for a system short of memory: the
    /// next Load reads the file again. What a scene holds stays the same object. The number of
    /// assets and documents let go.
    size_t DropUnheld();
    /// The asset if it is loaded already, without loading it.
    std::shared_ptr<Asset> FindLoaded(std::string_view assetPath) const;
    size_t LoadedCount() const { return _loaded.size(); }

    /// Overrides a configuration asset's field when it loads, as the executable's
    /// `--set ASSET.FIELD=VALUE`. ASSET is the asset's file stem ("MovementConfig" for
    /// config/MovementConfig.json) or its type name (then every asset of the type is affected);
    /// both match. VALUE is JSON text; text that is not JSON counts as a string. Returns false
    /// when `target` is not of the form ASSET.FIELD. Overrides do not touch assets already loaded.
    bool SetOverride(std::string_view target, std::string_view value);
    /// What is wrong with the overrides, one line each: an ASSET that is neither a configuration
    /// asset type nor the stem of a configuration file in the roots, or a FIELD its type does
    /// not have. Empty when every override can apply.
    std::vector<std::string> CheckOverrides() const;
    /// The overrides that have matched no loaded asset so far, as "ASSET.FIELD".
    std::vector<std::string> UnusedOverrides() const;

    /// The scene or prefab document at `assetPath`, or nullptr (reported). With `keep` the
    /// document stays cached for later calls (prefabs, which are read many times).
    std::shared_ptr<const SceneDocument> ReadDocument(std::string_view assetPath,
                                                      ProblemLog& problems, bool keep);

private:
    friend class ConfigAssetReader;

    struct Override {
        std::string asset;
        std::string field;
        nlohmann::json value;
        bool used = false;
    };

    std::shared_ptr<Asset> LoadNow(const std::string& path, ProblemLog& problems,
                                   std::string& failure);
    std::shared_ptr<Asset> LoadConfig(const std::string& path, AssetStream& file,
                                      ProblemLog& problems, std::string& failure);
    /// The first root holding the normalised `path`.
    const AssetSource* SourceOf(const std::string& path) const;
    /// Why `path` is in no root; notes a data problem when every root is sealed.
    std::string Missing(const std::string& path);

    std::vector<std::shared_ptr<const AssetSource>> _sources;
    std::map<std::string, Loader, std::less<>> _loaders;
    std::map<std::string, std::shared_ptr<Asset>, std::less<>> _loaded;
    std::map<std::string, std::string, std::less<>> _failed;
    std::set<std::string, std::less<>> _loading;
    std::map<std::string, std::shared_ptr<const SceneDocument>, std::less<>> _documents;
    std::vector<Override> _overrides;
    std::string _missingFromSealed;
};

}  // namespace Engine
