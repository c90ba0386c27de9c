#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/assets/ProblemLog.h"
#include "engine/core/FieldCodecs.h"

namespace Engine {

class AssetDatabase;

/// Reads one configuration asset's document ({"type": ..., "fields": {...}}) into a new asset of
/// that type: the authored fields, then the database's overrides, then `OnLoaded()`.
class ConfigAssetReader final : public FieldReadContext {
public:
    ConfigAssetReader(AssetDatabase& assets, std::string path, ProblemLog& problems);

    /// The asset, or nullptr with `failure` set when the document names no usable type. Field
    /// problems are reported and leave those fields at their defaults.
    std::shared_ptr<Asset> Read(const nlohmann::json& document, std::string& failure);
    /// For a file that cannot be used (`document` is its reading, or nullptr when it is not
    /// JSON): the defaults of the type it names, or of the class it is named after, with the
    /// overrides applied, so that a damaged file never undoes what `--set` asked for. The
    /// replacement is reported; nullptr when no type can be told.
    std::shared_ptr<Asset> ReadDefaults(const nlohmann::json* document);

    void Error(const std::string& message) override;
    void DeferObjectReference(const nlohmann::json& reference,
                              std::function<void(GameObject*)> assign) override;
    std::shared_ptr<Asset> LoadAsset(const std::string& path, const TypeInfo& type) override;

private:
    void Report(std::string field, std::string message);
    /// The overrides for the asset, its path, then `OnLoaded()`.
    void Finish(Asset& asset, const TypeInfo& type);

    AssetDatabase& _assets;
    std::string _path;
    ProblemLog& _problems;
    std::string _field;
};

}  // namespace Engine
