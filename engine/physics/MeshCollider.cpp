/*
 * Turns authored triangles and boxes into a single triangle mesh for the physics body. Both
 * setters store new geometry and ask the base class to rebuild, which leads back to CreateBody and
 * BuildShape here. Bad input is trimmed or dropped with a log line, so the remaining geometry can
 * still collide.
 */
#include "engine/physics/MeshCollider.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include <spdlog/spdlog.h>

#include "engine/core/FieldCodecs.h"

namespace Engine {

namespace {

/// The twelve triangles of a box, as corner indices (bit 0: +X, bit 1: +Y, bit 2: +Z).
constexpr std::array<uint32_t, 36> BoxTriangles = {
    0, 2, 1, 1, 2, 3,  // -Z
    4, 5, 6, 5, 7, 6,  // +Z
    0, 1, 4, 1, 5, 4,  // -Y
    2, 6, 3, 3, 6, 7,  // +Y
    0, 4, 2, 2, 4, 6,  // -X
    1, 3, 5, 3, 7, 5,  // +X
};

}  // namespace

void MeshCollider::Reflect(TypeBuilder<MeshCollider>& type) {
    type.Field("_vertices", &MeshCollider::_vertices)
        .Field("_indices", &MeshCollider::_indices)
        .Field("_boxCenters", &MeshCollider::_boxCenters)
        .Field("_boxSizes", &MeshCollider::_boxSizes);
}

void MeshCollider::SetMesh(std::vector<glm::vec3> vertices, std::vector<int> indices) {
    _vertices = std::move(vertices);
    _indices = std::move(indices);
    RebuildBody();
}

void MeshCollider::SetBoxes(std::vector<glm::vec3> centers, std::vector<glm::vec3> sizes) {
    _boxCenters = std::move(centers);
    _boxSizes = std::move(sizes);
    RebuildBody();
}

// Counts from the stored lists without checking index values. Seven indices, two centres and one
// size give 2 + 12 = 14, because the leftover index and the unpaired centre are not counted.
size_t MeshCollider::TriangleCount() const {
    const size_t boxes = std::min(_boxCenters.size(), _boxSizes.size());
    return _indices.size() / 3 + boxes * 12;
}

BodyId MeshCollider::CreateBody(PhysicsWorld& world, uint64_t userData) {
    return TriangleCount() > 0 ? Collider::CreateBody(world, userData) : BodyId{};
}

ColliderShape MeshCollider::BuildShape(glm::vec3 scale) const {
    std::vector<glm::vec3> vertices;
    std::vector<uint32_t> indices;
    vertices.reserve(_vertices.size() + _boxCenters.size() * 8);
    for (const glm::vec3& vertex : _vertices) {
        vertices.push_back(vertex * scale);
    }
    // Body creation refuses an index list that is not in threes, so the leftover is cut here: of 7
    // indices, 6 are used.
    const size_t usable = _indices.size() - _indices.size() % 3;
    if (usable != _indices.size()) {
        spdlog::warn(
            "physics: mesh collider on '{}' has {} indices, not a multiple of three; "
            "the last {} are ignored",
            Name(), _indices.size(), _indices.size() - usable);
    }
    for (size_t i = 0; i < usable; ++i) {
        const int index = _indices[i];
        if (index < 0 || static_cast<size_t>(index) >= _vertices.size()) {
            spdlog::error(
                "physics: mesh collider on '{}': index {} is outside its {} vertices; "
                "the triangles are dropped",
                Name(), index, _vertices.size());
            // One bad index discards all the authored triangles, even those already copied. The
            // boxes are added after this and keep working.
            indices.clear();
            break;
        }
        indices.push_back(static_cast<uint32_t>(index));
    }
    if (_boxCenters.size() != _boxSizes.size()) {
        spdlog::warn(
            "physics: mesh collider on '{}' has {} box centres and {} box sizes; the "
            "extra ones are ignored",
            Name(), _boxCenters.size(), _boxSizes.size());
    }
    const size_t boxes = std::min(_boxCenters.size(), _boxSizes.size());
    for (size_t b = 0; b < boxes; ++b) {
        const glm::vec3 half = _boxSizes[b] * 0.5f;
        // Box corners follow the vertices already in the list. After 4 authored vertices the first
        // box uses 4 to 11 and the second 12 to 19.
        const auto first = static_cast<uint32_t>(vertices.size());
        for (uint32_t corner = 0; corner < 8; ++corner) {
            // Each bit of the corner number picks a side, so corner 5 (binary 101) lies at +X, -Y,
            // +Z.
            const glm::vec3 sign((corner & 1u) != 0 ? 1.0f : -1.0f,
                                 (corner & 2u) != 0 ? 1.0f : -1.0f,
                                 (corner & 4u) != 0 ? 1.0f : -1.0f);
            vertices.push_back((_boxCenters[b] + sign * half) * scale);
        }
        for (const uint32_t corner : BoxTriangles) {
            indices.push_back(first + corner);
        }
    }
    return ColliderShape::MakeTriangleMesh(std::move(vertices), std::move(indices));
}

}  // namespace Engine
