/*
 * Turns mesh JSON into an asset whose parts are baked into one triangle list per color.
 * LoadMeshAsset() opens the file, ReadMeshAsset() takes its whole text and ParseMeshAsset() checks
 * it and fills the parts. The first problem ends the chain with a Failure, so a partly read mesh
 * is not returned. SetParts() then does the geometry work.
 */
#include "engine/render/MeshAsset.h"


#include <fmt/format.h>
#include <glm/gtc/matrix_transform.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/JsonTextCheck.h"
#include "engine/render/RenderColor.h"
#include "engine/render/RenderEnums.h"

namespace Engine {

// Groups are rebuilt from nothing and appear in the order their colors first occur. Three parts
// colored red, blue, red give two groups, the first holding the triangles of parts 0 and 2.
void MeshAsset::SetParts(std::vector<MeshPart> parts) {
    _parts = std::move(parts);
    _groups.clear();
    for (const MeshPart& part : _parts) {
        const glm::vec4 color = RenderColor::ToLinear(part.Color);
        ColorGroup* group = nullptr;
        for (ColorGroup& existing : _groups) {
            // Exact comparison: colors that differ even slightly, or only in alpha, get separate
            // groups.
            if (existing.Color == color) {
                group = &existing;
            }
        }
        if (group == nullptr) {
            // The pointer is good only until the vector grows again, which is why each part looks
            // its group up anew.
            group = &_groups.emplace_back(ColorGroup{color, {}});
        }
        // Rotation applies first, about the part's own origin, and then the move; the other order
        // would swing the part around the asset's origin.
        const glm::mat4 place =
            glm::translate(glm::mat4(1.0f), part.Position) * glm::mat4_cast(part.Rotation);
        group->Triangles.Append(ProceduralShape::Build(part.Shape, part.Size), place);
    }
    ++_revision;
}

namespace {

// Collects the first problem met while reading one part's fields.
class PartReader final : public FieldReadContext {
public:
    std::string Problem;

    // Later errors are dropped, so the message names the first cause and not what followed from
    // it.
    void Error(const std::string& message) override {
        if (Problem.empty()) {
            Problem = message;
        }
    }
    void DeferObjectReference(const nlohmann::json&, std::function<void(GameObject*)>) override {
        Error("a mesh part cannot refer to scene objects");
    }
    std::shared_ptr<Asset> LoadAsset(const std::string&, const TypeInfo&) override {
        Error("a mesh part cannot refer to assets");
        return nullptr;
    }
};

// An absent key counts as success and leaves the default in `value`. On failure the key is put
// before the codec's message, which also makes Problem non-empty, the sign ParseMeshAsset() tests
// for.
template <class V>
bool ReadOptional(const nlohmann::json& part, const char* key, V& value, PartReader& reader) {
    const auto found = part.find(key);
    if (found == part.end()) {
        return true;
    }
    if (!FieldCodec<V>::Read(value, *found, reader)) {
        reader.Problem = fmt::format("\"{}\": {}", key, reader.Problem);
        return false;
    }
    return true;
}

}  // namespace

Result<std::shared_ptr<MeshAsset>> ParseMeshAsset(const std::string& jsonText,
                                                  const std::string& fileName,
                                                  std::string assetPath) {
    if (const std::optional<JsonTextProblem> problem = FindJsonTextProblem(jsonText)) {
        return Failure{fmt::format("Mesh '{}' is not valid JSON ({}); fix the file", fileName,
                                   problem->message)};
    }
    nlohmann::json document;
    try {
        document = nlohmann::json::parse(jsonText);
    } catch (const nlohmann::json::parse_error& error) {
        return Failure{fmt::format("Mesh '{}' is not valid JSON ({}); fix the file's syntax",
                                   fileName, error.what())};
    }
    // The order matters: the key lookup needs an object, and indexing a non-const document by a
    // missing key would insert it.
    if (!document.is_object() || !document.contains("parts") || !document["parts"].is_array()) {
        return Failure{fmt::format(
            "Mesh '{}' needs an object with a \"parts\" list of shapes; none was found", fileName)};
    }
    std::vector<MeshPart> parts;
    const nlohmann::json& list = document["parts"];
    for (std::size_t i = 0; i < list.size(); ++i) {
        const nlohmann::json& entry = list[i];
        // A fresh reader for each entry, since Problem doubles as the failure flag.
        PartReader reader;
        MeshPart part;
        if (!entry.is_object()) {
            reader.Error(fmt::format("expected an object, got {}", entry.dump()));
        } else if (!entry.contains("shape")) {
            // Custom is refused because a part has no mesh of its own to take triangles from.
            reader.Error("\"shape\" is missing (Box, Plane, Cylinder, Sphere or Capsule)");
        } else if (ReadOptional(entry, "shape", part.Shape, reader) &&
                   part.Shape == MeshShape::Custom) {
            reader.Error("\"shape\": a part cannot be Custom; use a procedural shape");
        }
        if (reader.Problem.empty()) {
            // The && chain stops at the first bad field; its result is not needed, as Problem
            // tells the outcome.
            ReadOptional(entry, "size", part.Size, reader) &&
                ReadOptional(entry, "position", part.Position, reader) &&
                ReadOptional(entry, "rotation", part.Rotation, reader) &&
                ReadOptional(entry, "color", part.Color, reader);
        }
        if (!reader.Problem.empty()) {
            // Parts count from 0, so a mistake in the third entry is reported as part 2.
            return Failure{fmt::format("Mesh '{}', part {}: {}", fileName, i, reader.Problem)};
        }
        parts.push_back(part);
    }
    auto mesh = std::make_shared<MeshAsset>();
    mesh->SetAssetPath(std::move(assetPath));
    // On a new asset this raises the revision from 0 to 1.
    mesh->SetParts(std::move(parts));
    return mesh;
}

Result<std::shared_ptr<MeshAsset>> ReadMeshAsset(AssetStream& file, std::string assetPath) {
    Result<std::string> text = file.ReadAll();
    if (!text.Ok()) {
        return Failure{fmt::format("Mesh could not be read: {}", text.Error())};
    }
    return ParseMeshAsset(text.Value(), file.Name(), std::move(assetPath));
}

Result<std::shared_ptr<MeshAsset>> LoadMeshAsset(const std::string& filePath,
                                                 std::string assetPath) {
    Result<AssetStream> file = AssetStream::OpenFile(filePath);
    if (!file.Ok()) {
        return Failure{fmt::format("Mesh '{}' could not be opened; check the path", filePath)};
    }
    return ReadMeshAsset(file.Value(), std::move(assetPath));
}

}  // namespace Engine
