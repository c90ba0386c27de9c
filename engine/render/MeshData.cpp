/*
 * Merges triangle meshes and measures their extent. Append places the other mesh's vertices behind
 * the existing ones and shifts its indices to match.
 */
#include "engine/render/MeshData.h"

#include <algorithm>

#include <glm/glm.hpp>

namespace Engine {

void MeshData::Append(const MeshData& other, const glm::mat4& transform) {
    // Must be read before vertices are added. Behind a box of 24 vertices, the other mesh's index
    // 3 becomes 27.
    const auto base = static_cast<std::uint32_t>(Vertices.size());
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
    // A mirroring transform flips the winding; swap two corners so front faces stay front.
    const bool mirrored = glm::determinant(glm::mat3(transform)) < 0.0f;
    Vertices.reserve(Vertices.size() + other.Vertices.size());
    for (const Vertex& v : other.Vertices) {
        Vertex moved = v;
        moved.Position = glm::vec3(transform * glm::vec4(v.Position, 1.0f));
        const glm::vec3 n = normalMatrix * v.Normal;
        // Normalizing a zero vector would yield NaN, so such a normal is kept as it was,
        // untransformed.
        moved.Normal = glm::length(n) > 0.0f ? glm::normalize(n) : v.Normal;
        Vertices.push_back(moved);
    }
    Indices.reserve(Indices.size() + other.Indices.size());
    // Goes by whole triangles; one or two leftover indices at the end are ignored.
    for (std::size_t i = 0; i + 2 < other.Indices.size(); i += 3) {
        Indices.push_back(base + other.Indices[i]);
        Indices.push_back(base + other.Indices[mirrored ? i + 2 : i + 1]);
        Indices.push_back(base + other.Indices[mirrored ? i + 1 : i + 2]);
    }
}

glm::vec3 MeshData::GetBoundsMin() const {
    if (Vertices.empty()) {
        return glm::vec3(0.0f);
    }
    // Starting from a real vertex instead of zero keeps the origin out of the box when the mesh
    // lies away from it.
    glm::vec3 result = Vertices.front().Position;
    for (const Vertex& v : Vertices) {
        result = glm::min(result, v.Position);
    }
    return result;
}

glm::vec3 MeshData::GetBoundsMax() const {
    if (Vertices.empty()) {
        return glm::vec3(0.0f);
    }
    glm::vec3 result = Vertices.front().Position;
    for (const Vertex& v : Vertices) {
        result = glm::max(result, v.Position);
    }
    return result;
}

}  // namespace Engine
