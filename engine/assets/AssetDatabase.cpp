/*
 * Finds assets by path in an ordered list of sources, loads them and keeps the results. Paths are
 * first brought to one normal form, which serves as the key of the caches, so different spellings
 * of a path share one entry. Load answers from the loaded and failed tables when it can; otherwise
 * LoadNow opens the file and passes it to the loader with the longest matching extension, or to
 * LoadConfig for other JSON. ReadDocument keeps parsed scene documents in a separate cache.
 * Overrides are stored by SetOverride and checked against the registered types by CheckOverrides.
 */
#include "engine/assets/AssetDatabase.h"

#include <algorithm>

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "engine/assets/ConfigAssetReader.h"
#include "engine/assets/FolderAssetSource.h"
#include "engine/assets/JsonDocument.h"
#include "engine/assets/SceneDocument.h"
#include "engine/core/TypeRegistry.h"

namespace Engine {

AssetDatabase::AssetDatabase(std::vector<std::filesystem::path> roots) {
    for (std::filesystem::path& root : roots) {
        AddRoot(std::move(root));
    }
}

AssetDatabase::AssetDatabase(std::vector<std::shared_ptr<const AssetSource>> sources)
    : _sources(std::move(sources)) {}

// Sources are searched in the order they were added, so a file in an earlier root hides one of the
// same path in a later root.
void AssetDatabase::AddRoot(std::filesystem::path root) {
    _sources.push_back(std::make_shared<FolderAssetSource>(std::move(root)));
}

void AssetDatabase::AddSource(std::shared_ptr<const AssetSource> source) {
    _sources.push_back(std::move(source));
}

namespace {

// Already in normal form: no backslash, no leading or empty segment, no "." or "..".
bool PlainPath(std::string_view path) {
    if (path.empty() || path.find('\\') != std::string_view::npos) {
        return false;
    }
    size_t start = 0;
    while (true) {
        const size_t slash = path.find('/', start);
        // For the last segment slash is npos, and substr cuts the oversized length down to what is
        // left.
        const std::string_view segment = path.substr(start, slash - start);
        if (segment.empty() || segment == "." || segment == "..") {
            return false;
        }
        if (slash == std::string_view::npos) {
            return true;
        }
        start = slash + 1;
    }
}

}  // namespace

std::string AssetDatabase::NormalizePath(std::string_view assetPath) {
    // Most paths are written plainly; they skip the filesystem library's normalisation.
    if (PlainPath(assetPath)) {
        // A plain path can still begin with two dots, as in "..a/b". It is refused here so that
        // both routes through this method give the same answer.
        return assetPath.starts_with("..") ? std::string() : std::string(assetPath);
    }
    std::string text(assetPath);
    std::replace(text.begin(), text.end(), '\\', '/');
    // Leading slashes are dropped so that the path is relative to the assets; "/ui/a.json" and
    // "ui/a.json" are the same asset.
    while (!text.empty() && text.front() == '/') {
        text.erase(text.begin());
    }
    if (text.empty()) {
        return {};
    }
    std::string normal = std::filesystem::path(text).lexically_normal().generic_string();
    // After normalisation, any climb out of the assets stands at the front as "..", so testing the
    // start is enough. A lone dot or a trailing slash names a folder, not a file.
    if (normal == "." || normal.starts_with("..") || normal.ends_with("/")) {
        return {};
    }
    return normal;
}

// Expects a normalised path. The pointer is not owning: it is good for as long as the source stays
// in _sources.
const AssetSource* AssetDatabase::SourceOf(const std::string& path) const {
    if (path.empty()) {
        return nullptr;
    }
    for (const std::shared_ptr<const AssetSource>& source : _sources) {
        if (source->Contains(path)) {
            return source.get();
        }
    }
    return nullptr;
}

bool AssetDatabase::Contains(std::string_view assetPath) const {
    return SourceOf(NormalizePath(assetPath)) != nullptr;
}

Result<AssetStream> AssetDatabase::Open(std::string_view assetPath) const {
    const std::string path = NormalizePath(assetPath);
    // The empty path is told apart from a missing file, so the message says whether the path
    // itself or the file is at fault.
    if (path.empty()) {
        return Failure{fmt::format("'{}' is not a path inside the assets", assetPath)};
    }
    const AssetSource* source = SourceOf(path);
    if (source == nullptr) {
        return Failure{fmt::format("'{}' is not found under any assets root", path)};
    }
    return source->Open(path);
}

std::vector<std::string> AssetDatabase::ListFiles(std::string_view folder) const {
    // The set removes paths that several sources hold and puts the result in sorted order, which
    // CheckOverrides relies on for a steady search order.
    std::set<std::string> paths;
    const std::string normal = folder.empty() ? std::string() : NormalizePath(folder);
    for (const std::shared_ptr<const AssetSource>& source : _sources) {
        for (std::string& path : source->List(normal)) {
            paths.insert(std::move(path));
        }
    }
    return {paths.begin(), paths.end()};
}

void AssetDatabase::RegisterLoader(std::string extension, Loader loader) {
    _loaders[std::move(extension)] = std::move(loader);
}

// JSON files count even without a registered loader, because LoadNow falls back to LoadConfig for
// them.
bool AssetDatabase::HasLoaderFor(std::string_view assetPath) const {
    return HasOwnLoaderFor(assetPath) || assetPath.ends_with(".json");
}

bool AssetDatabase::HasOwnLoaderFor(std::string_view assetPath) const {
    for (const auto& [extension, loader] : _loaders) {
        if (assetPath.ends_with(extension)) {
            return true;
        }
    }
    return false;
}

std::shared_ptr<Asset> AssetDatabase::Load(std::string_view assetPath) {
    ProblemLog problems;
    std::shared_ptr<Asset> asset = Load(assetPath, problems);
    // A null asset with an empty log happens when the file is missing, which LoadNow does not
    // report, or when an earlier call already failed. The recorded reason is logged then, so the
    // failure is not silent.
    if (asset == nullptr && problems.Empty()) {
        spdlog::error("asset '{}': {}", assetPath, FailureReason(assetPath));
    }
    return asset;
}

// The tables are asked in turn: loaded, failed, then in progress. A path reaches LoadNow only if
// it is in none of them, and afterwards stands in either the loaded or the failed table until
// Forget or DropUnheld removes it.
std::shared_ptr<Asset> AssetDatabase::Load(std::string_view assetPath, ProblemLog& problems) {
    const std::string path = NormalizePath(assetPath);
    if (path.empty()) {
        problems.Report({std::string(assetPath), 0, 0, {}, {}, "not a path inside the assets"});
        return nullptr;
    }
    if (const auto it = _loaded.find(path); it != _loaded.end()) {
        return it->second;
    }
    // No new report is made: the failure was dealt with when it was first recorded, and the file
    // is not tried again until Forget is called.
    if (_failed.contains(path)) {
        return nullptr;
    }
    // Catches cycles: if a.json needs b.json and b.json needs a.json, the inner request for a.json
    // gets null instead of recursing without end. That request is not recorded as failed, so the
    // outer load of a.json can still succeed.
    if (_loading.contains(path)) {
        problems.Report({path, 0, 0, {}, {}, "the asset refers to itself through other assets"});
        return nullptr;
    }
    _loading.insert(path);
    std::string failure;
    std::shared_ptr<Asset> asset;
    try {
        asset = LoadNow(path, problems, failure);
    } catch (const std::exception& error) {
        // A backend loader's fault must not end the game: it is one more failed asset.
        failure = fmt::format("the loader failed: {}", error.what());
        problems.Report({path, 0, 0, {}, {}, failure});
        asset = nullptr;
    }
    // Runs after a caught exception as well; a path left in the set would make later loads look
    // like cycles.
    _loading.erase(path);
    if (asset == nullptr) {
        _failed[path] = failure.empty() ? "could not be loaded" : failure;
        return nullptr;
    }
    // The path is set on the asset before it is cached and handed out.
    asset->SetAssetPath(path);
    _loaded[path] = asset;
    return asset;
}

// Does the uncached work for Load. A null result comes with its reason in failure, and problems
// are reported here except for a missing file, whose reason Load records.
std::shared_ptr<Asset> AssetDatabase::LoadNow(const std::string& path, ProblemLog& problems,
                                              std::string& failure) {
    const AssetSource* source = SourceOf(path);
    if (source == nullptr) {
        failure = Missing(path);
        return nullptr;
    }
    // Opened before a loader is chosen, so an unreadable file is reported as such even if no
    // loader would take it.
    Result<AssetStream> file = source->Open(path);
    if (!file.Ok()) {
        failure = file.Error();
        problems.Report({path, 0, 0, {}, {}, failure});
        return nullptr;
    }
    const Loader* best = nullptr;
    size_t bestLength = 0;
    for (const auto& [extension, loader] : _loaders) {
        // The longest match wins, whatever the order of the table. For "door.controller.json" a
        // loader for ".controller.json" (16 characters) beats one for ".json" (5).
        if (path.ends_with(extension) && extension.size() > bestLength) {
            best = &loader;
            bestLength = extension.size();
        }
    }
    if (best == nullptr) {
        if (path.ends_with(".json")) {
            return LoadConfig(path, file.Value(), problems, failure);
        }
        failure = "no loader for this kind of file";
        problems.Report({path, 0, 0, {}, {}, failure});
        return nullptr;
    }
    Result<std::shared_ptr<Asset>> asset = (*best)(file.Value());
    // A loader that reports success but gives a null asset is treated as failed too, because Load
    // uses null to mean failure.
    if (!asset.Ok() || asset.Value() == nullptr) {
        failure = asset.Error().empty() ? "the loader failed" : asset.Error();
        problems.Report({path, 0, 0, {}, {}, failure});
        return nullptr;
    }
    return std::move(asset).Value();
}

// Two attempts: the document is read normally, and if that gives nothing, ReadDefaults is asked,
// with the document if it at least parsed. If the second attempt gives an asset, Load caches it as
// loaded and the text in failure is not recorded.
std::shared_ptr<Asset> AssetDatabase::LoadConfig(const std::string& path, AssetStream& file,
                                                 ProblemLog& problems, std::string& failure) {
    const std::optional<nlohmann::json> document = JsonDocument::Read(file, path, problems);
    ConfigAssetReader reader(*this, path, problems);
    std::shared_ptr<Asset> asset = document ? reader.Read(*document, failure) : nullptr;
    if (asset == nullptr) {
        if (!document) {
            failure = "bad JSON";
        }
        asset = reader.ReadDefaults(document ? &*document : nullptr);
    }
    return asset;
}

// Builds the reason and, as a side effect, remembers the first file missing from sealed sources
// for DataProblem. One source that is not sealed is enough to give the plain message and record
// nothing. With no sources at all, the first test keeps all_of from counting an empty list as
// sealed.
std::string AssetDatabase::Missing(const std::string& path) {
    const bool sealed = !_sources.empty() && std::all_of(_sources.begin(), _sources.end(),
                                                         [](const auto& s) { return s->Sealed(); });
    if (!sealed) {
        return "not found under any assets root";
    }
    const std::string why = fmt::format("{} has no entry '{}'", _sources.front()->Describe(), path);
    if (_missingFromSealed.empty()) {
        _missingFromSealed = why;
    }
    return why;
}

// Damage outranks a missing entry, and sources are asked in search order. An empty string means
// neither was found so far.
std::string AssetDatabase::DataProblem() const {
    for (const std::shared_ptr<const AssetSource>& source : _sources) {
        if (std::string damage = source->Damage(); !damage.empty()) {
            return damage;
        }
    }
    return _missingFromSealed;
}

std::string AssetDatabase::FailureReason(std::string_view assetPath) const {
    const auto it = _failed.find(NormalizePath(assetPath));
    return it != _failed.end() ? it->second : std::string();
}

// The next Load reads the file afresh. Holders of the old asset keep it, and a document kept by
// ReadDocument is not touched.
void AssetDatabase::Forget(std::string_view assetPath) {
    const std::string path = NormalizePath(assetPath);
    _failed.erase(path);
    _loaded.erase(path);
}

// A use count of 1 means that the cache is the sole holder. Documents kept as null have a count of
// 0 and stay, so their failures are still remembered. An asset held by another that is dropped in
// the same pass may survive until the next call. The result is the number of entries removed from
// both caches.
size_t AssetDatabase::DropUnheld() {
    const size_t before = _loaded.size() + _documents.size();
    std::erase_if(_loaded, [](const auto& entry) { return entry.second.use_count() == 1; });
    std::erase_if(_documents, [](const auto& entry) { return entry.second.use_count() == 1; });
    return before - _loaded.size() - _documents.size();
}

// Looks in the cache without starting a load; null means not loaded, whatever the reason.
std::shared_ptr<Asset> AssetDatabase::FindLoaded(std::string_view assetPath) const {
    const auto it = _loaded.find(NormalizePath(assetPath));
    return it != _loaded.end() ? it->second : nullptr;
}

bool AssetDatabase::SetOverride(std::string_view target, std::string_view value) {
    // The split is at the first dot, so later dots belong to the field: "Door.a.b" gives asset
    // "Door" and field "a.b". Both sides must be non-empty.
    const size_t dot = target.find('.');
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == target.size()) {
        spdlog::error("override '{}' must name ASSET.FIELD", target);
        return false;
    }
    Override entry{std::string(target.substr(0, dot)), std::string(target.substr(dot + 1)), {}};
    // Parsed without exceptions. Text that is not valid JSON is taken as a plain string, so 5
    // becomes a number, true a bool and Idle the string "Idle" without needing quotes.
    entry.value = nlohmann::json::parse(value.begin(), value.end(), nullptr, false);
    if (entry.value.is_discarded()) {
        entry.value = std::string(value);
    }
    _overrides.push_back(std::move(entry));
    return true;
}

// Resolves each override's asset part first as a registered asset type, then as the name of a
// configuration file, and finally looks for the field on the type found. It returns messages and
// changes no overrides.
std::vector<std::string> AssetDatabase::CheckOverrides() const {
    std::vector<std::string> errors;
    for (const Override& entry : _overrides) {
        const std::string target = entry.asset + "." + entry.field;
        const TypeInfo* type = TypeRegistry::Find(entry.asset);
        if (type == nullptr || type->GetKind() != TypeInfo::Kind::Asset) {
            type = nullptr;
            // A configuration file named after the asset, of the type it names.
            for (const std::string& path : ListFiles({})) {
                // The first file that yields an asset type settles it; files that match by name
                // but give no such type are passed over.
                if (type != nullptr) {
                    break;
                }
                // The slash in the second test demands a whole file name: "Door" matches
                // "Door.json" and "data/Door.json" but not "data/BigDoor.json".
                if (path != entry.asset + ".json" && !path.ends_with("/" + entry.asset + ".json")) {
                    continue;
                }
                // A file with its own loader does not go through LoadConfig, so it is not a
                // configuration asset.
                if (HasOwnLoaderFor(path)) {
                    continue;
                }
                // Problems met while probing are dropped here, since this search is only after the
                // type name.
                ProblemLog ignored;
                Result<AssetStream> file = Open(path);
                const std::optional<nlohmann::json> document =
                    file.Ok() ? JsonDocument::Read(file.Value(), path, ignored) : std::nullopt;
                if (document && document->is_object() && document->contains("type") &&
                    (*document)["type"].is_string()) {
                    type = TypeRegistry::Find((*document)["type"].get<std::string>());
                }
                if (type != nullptr && type->GetKind() != TypeInfo::Kind::Asset) {
                    type = nullptr;
                }
            }
        }
        if (type == nullptr) {
            errors.push_back(
                fmt::format("--set {}: '{}' is neither a configuration asset type "
                            "nor the name of a configuration asset file",
                            target, entry.asset));
        } else if (type->FindField(entry.field) == nullptr) {
            errors.push_back(
                fmt::format("--set {}: {} has no field '{}'", target, type->Name(), entry.field));
        }
    }
    return errors;
}

// Names come back in the order they were set, one for each entry, so a target that was set twice
// can appear twice.
std::vector<std::string> AssetDatabase::UnusedOverrides() const {
    std::vector<std::string> unused;
    for (const Override& entry : _overrides) {
        if (!entry.used) {
            unused.push_back(entry.asset + "." + entry.field);
        }
    }
    return unused;
}

// Returns a cached document whether or not keep is set; keep decides only if a newly read one is
// stored. A cached null is returned without a new report.
std::shared_ptr<const SceneDocument> AssetDatabase::ReadDocument(std::string_view assetPath,
                                                                 ProblemLog& problems, bool keep) {
    const std::string path = NormalizePath(assetPath);
    if (const auto it = _documents.find(path); it != _documents.end()) {
        return it->second;
    }
    if (SourceOf(path) == nullptr) {
        // Called for its side effect of recording the missing file; the text is dropped. Nothing
        // is cached, so a later call looks for the file again.
        Missing(path);
        return nullptr;  // the caller names the missing file with its own context
    }
    Result<AssetStream> file = Open(path);
    std::optional<std::string> text;
    if (file.Ok()) {
        text = JsonDocument::ReadText(file.Value(), path, problems);
    } else {
        problems.Report({path, 0, 0, {}, {}, file.Error()});
    }
    std::shared_ptr<const SceneDocument> shared =
        text ? SceneDocument::Parse(std::move(*text), path, problems) : nullptr;
    if (keep) {
        // A bad document is kept as a failure too, so its syntax error is reported once.
        _documents[path] = shared;
    }
    return shared;
}

}  // namespace Engine
