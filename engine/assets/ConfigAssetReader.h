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

    void Error(const std::string& message) override;
    void DeferObjectReference(const nlohmann::json& reference,
                              std::function<void(GameObject*)> assign) override;
    std::shared_ptr<Asset> LoadAsset(const std::string& path, const TypeInfo& type) override;

private:
    void Report(std::string field, std::string message);

    AssetDatabase& _assets;
    std::string _path;
    ProblemLog& _problems;
    std::string _field;
};

}  // namespace Engine
