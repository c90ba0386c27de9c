#include "engine/assets/AssetPrefetch.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ProblemLog.h"
#include "engine/core/JsonTextCheck.h"
#include "engine/core/World.h"

namespace Engine {

AssetPrefetch::AssetPrefetch(World& world, AssetDatabase& assets,
                             std::vector<std::string> sceneFiles, std::chrono::microseconds budget)
    : _world(world), _assets(assets), _budget(budget) {
    for (std::string& file : sceneFiles) {
        const std::string path = AssetDatabase::NormalizePath(file);
        if (!path.empty() && _seen.insert(path).second) {
            _documents.push_back(path);
        }
    }
    _sceneLoaded = _world.SceneLoaded.ConnectCallable(
        [this](const Scene&, LoadSceneMode) { _quietFrames = 0; });
}

AssetPrefetch::~AssetPrefetch() = default;

void AssetPrefetch::OnFrameEnd() {
    if (_held || _world.IsSceneLoadPending() || ++_quietFrames <= kSettlingFrames) {
        return;
    }
    if (_quietWork && !_quietWork()) {
        _quietWork = nullptr;
    }
    if (Done()) {
        return;
    }
    const auto start = std::chrono::steady_clock::now();
    while (Advance() && std::chrono::steady_clock::now() - start < _budget) {
    }
}

void AssetPrefetch::Stop() {
    _documents.clear();
    _paths.clear();
    _quietWork = {};
}

bool AssetPrefetch::Advance() {
    // What a document names is loaded before the next document is read, so the scenes come
    // ready in their order.
    if (_paths.empty()) {
        if (_documents.empty()) {
            return false;
        }
        const std::string path = _documents.front();
        _documents.pop_front();
        ReadDocument(path);
        return !Done();
    }
    const std::string path = _paths.front();
    _paths.pop_front();
    // Assets already loaded may be in use and failures already remembered must stay so; skipping
    // both means Forget below only drops what this step loaded itself.
    if (_assets.FindLoaded(path) == nullptr && _assets.FailureReason(path).empty()) {
        ProblemLog problems;
        if (_assets.Load(path, problems) == nullptr || !problems.Empty()) {
            _assets.Forget(path);
        }
    }
    return !Done();
}

namespace {

// Walks the JSON depth first and sorts its text values. {"prefab": "a.json", "icon": "b.png"} puts
// a.json in `prefabs` and b.png in `strings`. A "prefab" value that is not a string is searched
// like any other value.
void Collect(const nlohmann::json& value, std::vector<std::string>& strings,
             std::vector<std::string>& prefabs) {
    if (value.is_string()) {
        strings.push_back(value.get<std::string>());
    } else if (value.is_array()) {
        for (const nlohmann::json& item : value) {
            Collect(item, strings, prefabs);
        }
    } else if (value.is_object()) {
        for (const auto& [key, item] : value.items()) {
            if (key == "prefab" && item.is_string()) {
                prefabs.push_back(item.get<std::string>());
            } else {
                Collect(item, strings, prefabs);
            }
        }
    }
}

/// A ".json" file is loaded only when it is a configuration asset ({"type": ...}) or a loader
/// of its own serves it (".anim.json"); prefabs and scenes are documents, never loaded.
bool IsConfigFile(const AssetDatabase& assets, const std::string& path) {
    Result<AssetStream> file = assets.Open(path);
    Result<std::string> text = file.Ok() ? file.Value().ReadAll() : Result<std::string>(Failure{});
    if (!text.Ok() || FindJsonTextProblem(text.Value())) {
        return false;  // its loader reports it
    }
    const nlohmann::json document = nlohmann::json::parse(text.Value(), nullptr, false);
    return document.is_object() && document.contains("type") && document["type"].is_string();
}

}  // namespace

void AssetPrefetch::ReadDocument(const std::string& path) {
    Result<AssetStream> file = _assets.Open(path);
    if (!file.Ok()) {
        return;  // the scene load reports it, with its own place
    }
    const Result<std::string> text = file.Value().ReadAll();
    // Collect walks the tree by recursion: a file nested too deep is left to the scene load,
    // which refuses it with its reason.
    if (!text.Ok() || FindJsonTextProblem(text.Value())) {
        return;
    }
    const nlohmann::json document = nlohmann::json::parse(text.Value(), nullptr, false);
    if (document.is_discarded()) {
        return;
    }
    std::vector<std::string> strings;
    std::vector<std::string> prefabs;
    Collect(document, strings, prefabs);
    // A document's prefabs come before the documents after it.
    for (auto prefab = prefabs.rbegin(); prefab != prefabs.rend(); ++prefab) {
        const std::string normal = AssetDatabase::NormalizePath(*prefab);
        if (!normal.empty() && _seen.insert(normal).second) {
            _documents.push_front(normal);
        }
    }
    for (const std::string& candidate : strings) {
        const std::string normal = AssetDatabase::NormalizePath(candidate);
        if (normal.empty() || _seen.contains(normal) || !_assets.HasLoaderFor(normal)) {
            continue;
        }
        if (!_assets.Contains(normal)) {
            continue;
        }
        _seen.insert(normal);
        if (normal.ends_with(".json") && !_assets.HasOwnLoaderFor(normal) &&
            !IsConfigFile(_assets, normal)) {
            continue;
        }
        _paths.push_back(normal);
    }
}

}  // namespace Engine
