/*
 * Fills a configuration asset from its JSON document. Authored fields are read first, then the
 * database's overrides go on top, and the load hook runs last, so it sees the final values. When
 * the document is unusable, a second route builds the type's defaults and sends them through the
 * same final step. Field codecs call back into the reader for errors and nested assets, and the
 * field name kept between those calls tells where a problem lies.
 */
#include "engine/assets/ConfigAssetReader.h"

#include <filesystem>

#include <fmt/format.h>

#include "engine/assets/AssetDatabase.h"

namespace Engine {

ConfigAssetReader::ConfigAssetReader(AssetDatabase& assets, std::string path, ProblemLog& problems)
    : _assets(assets), _path(std::move(path)), _problems(problems) {}

// The two zeros stand for line and column, which are not known once the text has become a
// document.
void ConfigAssetReader::Report(std::string field, std::string message) {
    _problems.Report({_path, 0, 0, {}, std::move(field), std::move(message)});
}

// Codecs give only a message, so `_field` must name the field being read before a codec is called.
void ConfigAssetReader::Error(const std::string& message) {
    Report(_field, message);
}

void ConfigAssetReader::DeferObjectReference(const nlohmann::json&,
                                             std::function<void(GameObject*)>) {
    // The assign callback is dropped uncalled, so the field keeps the value it had.
    Error("a configuration asset cannot refer to scene objects; leave the field out");
}

std::shared_ptr<Asset> ConfigAssetReader::LoadAsset(const std::string& path, const TypeInfo&) {
    std::shared_ptr<Asset> asset = _assets.Load(path, _problems);
    if (asset == nullptr) {
        Error(fmt::format("missing asset '{}': {}", path, _assets.FailureReason(path)));
    }
    return asset;
}

std::shared_ptr<Asset> ConfigAssetReader::Read(const nlohmann::json& document,
                                               std::string& failure) {
    if (!document.is_object()) {
        failure = "expected an object {\"type\": ..., \"fields\": {...}}";
        Report({}, failure);
        return nullptr;
    }
    // Stray keys are reported but do not stop the load.
    for (const auto& [key, value] : document.items()) {
        if (key != "type" && key != "fields") {
            Report(key, "unknown key; a configuration asset has only \"type\" and \"fields\"");
        }
    }
    const auto typeIt = document.find("type");
    if (typeIt == document.end() || !typeIt->is_string()) {
        failure = "needs \"type\": the name of a configuration asset class";
        Report("type", failure);
        return nullptr;
    }
    const std::string typeName = typeIt->get<std::string>();
    const TypeInfo* type = TypeRegistry::Find(typeName);
    // The registry holds other kinds too, such as components, so a known name is not enough.
    if (type == nullptr || type->GetKind() != TypeInfo::Kind::Asset) {
        failure = fmt::format("unknown asset type '{}'", typeName);
        Report("type", failure);
        return nullptr;
    }
    std::shared_ptr<Asset> asset = type->CreateAsset();
    if (asset == nullptr) {
        failure = fmt::format("asset type '{}' cannot be created (it is abstract)", typeName);
        Report("type", failure);
        return nullptr;
    }
    // "fields" may be absent: the asset then has its defaults plus any overrides.
    if (const auto fieldsIt = document.find("fields"); fieldsIt != document.end()) {
        if (!fieldsIt->is_object()) {
            Report("fields", fmt::format("expected an object, got {}", fieldsIt->type_name()));
        } else {
            for (const auto& [name, value] : fieldsIt->items()) {
                const FieldInfo* field = type->FindField(name);
                // Set before the codec runs, since its errors come back through `Error`.
                _field = name;
                if (field == nullptr) {
                    Report(name, fmt::format("unknown field of {}", typeName));
                    continue;
                }
                field->read(*asset, value, *this);
            }
        }
    }
    Finish(*asset, *type);
    return asset;
}

std::shared_ptr<Asset> ConfigAssetReader::ReadDefaults(const nlohmann::json* document) {
    // The type the file names if that much of it can be read, else the class the file is
    // named after ("config/ConnectivityCheckConfig.json").
    const TypeInfo* type = nullptr;
    if (document != nullptr && document->is_object()) {
        if (const auto typeIt = document->find("type");
            typeIt != document->end() && typeIt->is_string()) {
            type = TypeRegistry::Find(typeIt->get<std::string>());
        }
    }
    // A name that is unknown or of another kind also falls back to the file's stem, so
    // "config/Foo.json" tries the type "Foo".
    if (type == nullptr || type->GetKind() != TypeInfo::Kind::Asset) {
        type = TypeRegistry::Find(std::filesystem::path(_path).stem().string());
    }
    if (type == nullptr || type->GetKind() != TypeInfo::Kind::Asset) {
        return nullptr;
    }
    std::shared_ptr<Asset> asset = type->CreateAsset();
    if (asset == nullptr) {
        return nullptr;
    }
    Report({}, fmt::format("the file cannot be used; {}'s defaults are used instead, with the "
                           "--set overrides for it",
                           type->Name()));
    Finish(*asset, *type);
    return asset;
}

void ConfigAssetReader::Finish(Asset& asset, const TypeInfo& type) {
    const std::string& typeName = type.Name();
    const std::string stem = std::filesystem::path(_path).stem().string();
    // An override may name the file's stem or the type. Entries apply in list order, so of two for
    // the same field the later is read last.
    for (AssetDatabase::Override& entry : _assets._overrides) {
        if (entry.asset != stem && entry.asset != typeName) {
            continue;
        }
        // Marked even if the field turns out to be unknown, as the entry did find its asset.
        entry.used = true;
        _field = entry.field;
        const FieldInfo* field = type.FindField(entry.field);
        if (field == nullptr) {
            Report(entry.field, fmt::format("override {}.{}: unknown field of {}", entry.asset,
                                            entry.field, typeName));
            continue;
        }
        field->read(asset, entry.value, *this);
    }
    _field.clear();
    // The path is set before the hook, so `OnLoaded` can already read it.
    asset.SetAssetPath(_path);
    asset.OnLoaded();
}

}  // namespace Engine
