#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/assets/AssetStream.h"
#include "engine/core/Asset.h"
#include "engine/core/Math.h"
#include "engine/core/Result.h"
#include "engine/render/MeshData.h"
#include "engine/render/MeshShape.h"

namespace Engine {

/// One procedural shape placed inside a mesh asset, in the asset's own space.
struct MeshPart {
    MeshShape Shape = MeshShape::Box;
    /// Full size in metres (see ProceduralShape::Build).
    glm::vec3 Size{1.0f};
    glm::vec3 Position{0.0f};
    glm::quat Rotation{1.0f, 0.0f, 0.0f, 0.0f};
    /// sRGB-encoded, as authored; multiplies the renderer's color.
    Engine::Color Color;
};

/// A mesh combined from procedural shapes, for furniture, keys and the ghost: the triangles of
/// every part, grouped by color so that a renderer draws one mesh per color. Read from a
/// `*.mesh.json` file by LoadMeshAsset():
///
///     {"parts": [{"shape": "Box", "size": [1.2, 0.05, 0.75], "position": [0, 0.75, 0],
///                 "rotation": [0, 15, 0], "color": "#5a3b22"}, ...]}
///
/// `shape` is Box, Plane, Cylinder, Sphere or Capsule; `size` defaults to [1, 1, 1], `position`
/// to the origin, `rotation` (Euler degrees, or a quaternion [x, y, z, w]) to none and `color`
/// ([r, g, b(, a)] from 0 to 1 or "#rrggbb", sRGB) to white.
class MeshAsset : public Asset {
    ENGINE_OBJECT(MeshAsset, Asset)
public:
    /// The triangles of all parts of one color.
    struct ColorGroup {
        /// Linear color.
        glm::vec4 Color{1.0f};
        MeshData Triangles;
    };

    MeshAsset() = default;

    const std::vector<MeshPart>& Parts() const { return _parts; }
    /// Replaces the parts and rebuilds the groups; raises Revision().
    void SetParts(std::vector<MeshPart> parts);
    const std::vector<ColorGroup>& Groups() const { return _groups; }
    /// Counts changes of the parts, so that GPU copies know when to be made again.
    int Revision() const { return _revision; }

private:
    std::vector<MeshPart> _parts;
    std::vector<ColorGroup> _groups;
    int _revision = 0;
};

/// Reads a `*.mesh.json` file (see MeshAsset) from `file` and returns the asset `assetPath`.
/// Never throws; a malformed part comes back as Error, naming the file and the part.
Result<std::shared_ptr<MeshAsset>> ReadMeshAsset(AssetStream& file, std::string assetPath);
/// The same from the loose file at `filePath`; a missing file is an Error too.
Result<std::shared_ptr<MeshAsset>> LoadMeshAsset(const std::string& filePath,
                                                 std::string assetPath);
/// The same from JSON text already read; `fileName` names it in errors.
Result<std::shared_ptr<MeshAsset>> ParseMeshAsset(const std::string& jsonText,
                                                  const std::string& fileName,
                                                  std::string assetPath);

}  // namespace Engine
