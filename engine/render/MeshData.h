#pragma once

#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace Engine {

/// One corner of a triangle: position and normal in the mesh's own space (metres), texture
/// coordinates with (0, 0) at the bottom-left of the texture.
struct Vertex {
    glm::vec3 Position{0.0f};
    glm::vec3 Normal{0.0f, 1.0f, 0.0f};
    glm::vec2 Uv{0.0f};
};

/// A triangle mesh on the CPU side, wound clockwise when seen from the front (the left-handed
/// world's front face). Upload it with IRenderer::UploadMesh() to draw it.
class MeshData {
public:
    std::vector<Vertex> Vertices;
    std::vector<std::uint32_t> Indices;

    /// Appends another mesh moved by `transform`; normals follow the inverse-transpose so
    /// non-uniform scales keep them perpendicular to the surface.
    void Append(const MeshData& other, const glm::mat4& transform = glm::mat4(1.0f));

    /// Number of triangles (indices / 3).
    std::size_t GetTriangleCount() const { return Indices.size() / 3; }

    /// Smallest and largest corner over all vertices; both zero for an empty mesh.
    glm::vec3 GetBoundsMin() const;
    glm::vec3 GetBoundsMax() const;
};

}  // namespace Engine
