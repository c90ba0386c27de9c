/*
 * Generates boxes, box tiles, planes, cylinders, spheres and capsules as indexed triangles. Each
 * shape first adds vertices with outward normals, then joins them by index through AddQuad or
 * AddTriangle. AddTriangle settles the winding from those normals, so a wrong normal would also
 * turn the triangle round. Curved shapes repeat their first column of vertices at the end, so that
 * the texture can run from 0 to 1 without wrapping back.
 */
#include "engine/render/MeshBuilder.h"

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

namespace Engine {

namespace {

constexpr float kPi = 3.14159265358979f;

// Front faces are clockwise seen from the front in the left-handed world, which means the
// cross product of the two edges points out of the surface; every triangle is checked against
// its vertex normals so that each shape below can list corners in whatever order is natural.
void AddTriangle(MeshData& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    const Vertex& va = mesh.Vertices[a];
    const Vertex& vb = mesh.Vertices[b];
    const Vertex& vc = mesh.Vertices[c];
    const glm::vec3 face = glm::cross(vb.Position - va.Position, vc.Position - va.Position);
    // `face` is twice the triangle's area in length, so this compares a squared value.
    // Right-angled legs of 1 mm give 1e-12 and stay; legs of 0.1 mm give 1e-16 and are dropped.
    if (glm::dot(face, face) < 1e-14f) {
        return;  // collapsed at a pole
    }
    const glm::vec3 normal = va.Normal + vb.Normal + vc.Normal;
    if (glm::dot(face, normal) >= 0.0f) {
        mesh.Indices.insert(mesh.Indices.end(), {a, b, c});
    } else {
        mesh.Indices.insert(mesh.Indices.end(), {a, c, b});
    }
}

// Corners must follow the outline, in either direction, since the quad is split along the diagonal
// from a to c.
void AddQuad(MeshData& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    AddTriangle(mesh, a, b, c);
    AddTriangle(mesh, a, c, d);
}

std::uint32_t AddVertex(MeshData& mesh, const glm::vec3& p, const glm::vec3& n,
                        const glm::vec2& uv) {
    mesh.Vertices.push_back({p, n, uv});
    return static_cast<std::uint32_t>(mesh.Vertices.size() - 1);
}

// A disc cap of a cylinder at height y, facing up or down.
void AddCap(MeshData& mesh, float radius, float y, bool up, int segments) {
    const glm::vec3 n(0.0f, up ? 1.0f : -1.0f, 0.0f);
    const std::uint32_t centre = AddVertex(mesh, {0.0f, y, 0.0f}, n, {0.5f, 0.5f});
    const std::uint32_t first = static_cast<std::uint32_t>(mesh.Vertices.size());
    // Runs to `segments` inclusive: 24 segments make 25 rim vertices, the last in the place of the
    // first, so the loop below needs no wrap-around.
    for (int i = 0; i <= segments; ++i) {
        const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
        const glm::vec2 c(std::cos(a), std::sin(a));
        // Maps the rim to the circle inscribed in the texture, with its middle at (0.5, 0.5).
        AddVertex(mesh, {radius * c.x, y, radius * c.y}, n, 0.5f + 0.5f * c);
    }
    for (int i = 0; i < segments; ++i) {
        AddTriangle(mesh, centre, first + i, first + i + 1);
    }
}

// Rings of a sphere between two latitudes (radians from the south pole), shifted up or down;
// the capsule uses one half at each end.
void AddSphereBand(MeshData& mesh, float radius, float fromLat, float toLat, int rings,
                   int segments, float yShift, float vFrom, float vTo) {
    const auto first = static_cast<std::uint32_t>(mesh.Vertices.size());
    for (int r = 0; r <= rings; ++r) {
        const float t = static_cast<float>(r) / static_cast<float>(rings);
        const float lat = fromLat + (toLat - fromLat) * t;
        // Latitude 0 gives y = -1, half of pi the equator and pi gives y = 1. With `ring` as the
        // sideways part, n has unit length and serves as both normal and direction.
        const float y = -std::cos(lat);
        const float ring = std::sin(lat);
        for (int s = 0; s <= segments; ++s) {
            const float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
            const glm::vec3 n(ring * std::cos(a), y, ring * std::sin(a));
            AddVertex(
                mesh, radius * n + glm::vec3(0.0f, yShift, 0.0f), n,
                {static_cast<float>(s) / static_cast<float>(segments), vFrom + (vTo - vFrom) * t});
        }
    }
    const auto stride = static_cast<std::uint32_t>(segments + 1);
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            // Each ring holds `stride` vertices. With 24 segments, r = 1 and s = 2 give first +
            // 27, and the vertex above it is first + 52.
            const std::uint32_t a = first + r * stride + s;
            // In a ring that touches a pole two corners practically coincide, so AddTriangle drops
            // one half of the quad and keeps the other.
            AddQuad(mesh, a, a + 1, a + stride + 1, a + stride);
        }
    }
}

}  // namespace

// Each face gets four vertices of its own, 24 in all, because corners shared between faces could
// not hold three different normals.
MeshData MeshBuilder::MakeBox(const glm::vec3& size) {
    MeshData mesh;
    const glm::vec3 h = 0.5f * size;
    // Each face: its normal and two axes spanning it (u to the right, v up, seen from outside).
    const glm::vec3 normals[6] = {{1, 0, 0},  {-1, 0, 0}, {0, 1, 0},
                                  {0, -1, 0}, {0, 0, 1},  {0, 0, -1}};
    for (const glm::vec3& n : normals) {
        // The top and bottom faces take Z as their up axis, since Y runs along their normal and
        // the cross product would be zero.
        const glm::vec3 v = std::abs(n.y) > 0.5f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
        const glm::vec3 u = glm::cross(v, n);  // left-handed: right when looking at the face
        // These products work per component and pick the half extent of one axis. For size (2, 4,
        // 6) and the +X face, centre is (1, 0, 0), du (0, 0, -3) and dv (0, 2, 0).
        const glm::vec3 centre = n * h;
        const glm::vec3 du = u * h;
        const glm::vec3 dv = v * h;
        const std::uint32_t a = AddVertex(mesh, centre - du - dv, n, {0, 0});
        const std::uint32_t b = AddVertex(mesh, centre + du - dv, n, {1, 0});
        const std::uint32_t c = AddVertex(mesh, centre + du + dv, n, {1, 1});
        const std::uint32_t d = AddVertex(mesh, centre - du + dv, n, {0, 1});
        AddQuad(mesh, a, b, c, d);
    }
    return mesh;
}

MeshData MeshBuilder::MakeBoxTile(const glm::vec3& size, const glm::vec3& cellMin,
                                  const glm::vec3& cellMax) {
    MeshData mesh;
    const glm::vec3 h = 0.5f * size;
    const glm::vec3 normals[6] = {{1, 0, 0},  {-1, 0, 0}, {0, 1, 0},
                                  {0, -1, 0}, {0, 0, 1},  {0, 0, -1}};
    for (const glm::vec3& n : normals) {
        // A face lies on the box's side: only the cells on that side hold a piece of it.
        const int axis = n.x != 0.0f ? 0 : (n.y != 0.0f ? 1 : 2);
        // The comparison is exact: a cell at the border has to reach the half extent itself to
        // receive the face.
        if ((n[axis] > 0.0f && cellMax[axis] < h[axis]) ||
            (n[axis] < 0.0f && cellMin[axis] > -h[axis])) {
            continue;
        }
        // The same axes and corner order as MakeBox, corners pulled into the cell.
        const glm::vec3 v = std::abs(n.y) > 0.5f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
        const glm::vec3 u = glm::cross(v, n);
        const glm::vec3 centre = n * h;
        const glm::vec3 du = u * h;
        const glm::vec3 dv = v * h;
        const glm::vec3 origin = centre - du - dv;
        const float width = 2.0f * glm::length(du);
        const float height = 2.0f * glm::length(dv);
        const auto corner = [&](const glm::vec3& p) {
            // Clamping may also move the point along the normal, so the next line puts that
            // coordinate back on the face.
            const glm::vec3 q = glm::clamp(p, cellMin, cellMax);
            const glm::vec3 inPlane = q * (glm::vec3(1.0f) - glm::abs(n)) + centre * glm::abs(n);
            // Measures from the whole face's corner, not the cell's. On the +Z face of a box 2
            // wide, a cell from x = 0 to 1 gets u from 0.5 to 1. A face without width or height
            // uses 0 instead of dividing by zero.
            const glm::vec2 uv(width > 0.0f ? glm::dot(inPlane - origin, u) / width : 0.0f,
                               height > 0.0f ? glm::dot(inPlane - origin, v) / height : 0.0f);
            return AddVertex(mesh, inPlane, n, uv);
        };
        const std::uint32_t a = corner(centre - du - dv);
        const std::uint32_t b = corner(centre + du - dv);
        const std::uint32_t c = corner(centre + du + dv);
        const std::uint32_t d = corner(centre - du + dv);
        AddQuad(mesh, a, b, c, d);
    }
    return mesh;
}

// Repeats come from coordinates beyond 1: uvTiles (3, 2) puts (3, 2) at the +X +Z corner, which
// relies on the texture being set to repeat.
MeshData MeshBuilder::MakePlane(const glm::vec2& size, const glm::vec2& uvTiles) {
    MeshData mesh;
    const glm::vec2 h = 0.5f * size;
    const glm::vec3 n(0, 1, 0);
    const std::uint32_t a = AddVertex(mesh, {-h.x, 0, -h.y}, n, {0, 0});
    const std::uint32_t b = AddVertex(mesh, {h.x, 0, -h.y}, n, {uvTiles.x, 0});
    const std::uint32_t c = AddVertex(mesh, {h.x, 0, h.y}, n, uvTiles);
    const std::uint32_t d = AddVertex(mesh, {-h.x, 0, h.y}, n, {0, uvTiles.y});
    AddQuad(mesh, a, b, c, d);
    return mesh;
}

MeshData MeshBuilder::MakeCylinder(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    MeshData mesh;
    const float h = 0.5f * height;
    const auto first = static_cast<std::uint32_t>(mesh.Vertices.size());
    for (int i = 0; i <= segments; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(segments);
        const float a = 2.0f * kPi * t;
        const glm::vec3 n(std::cos(a), 0.0f, std::sin(a));
        // Bottom and top vertices alternate, so column i starts at first + 2 * i; the second quad
        // uses offsets 2, 4, 5 and 3.
        AddVertex(mesh, radius * n + glm::vec3(0, -h, 0), n, {t, 0});
        AddVertex(mesh, radius * n + glm::vec3(0, h, 0), n, {t, 1});
    }
    for (int i = 0; i < segments; ++i) {
        const std::uint32_t a = first + 2 * i;
        AddQuad(mesh, a, a + 2, a + 3, a + 1);
    }
    // The caps add their own rim vertices, as their normals point along Y while the side's point
    // outwards; sharing them would round off the edge.
    AddCap(mesh, radius, h, true, segments);
    AddCap(mesh, radius, -h, false, segments);
    return mesh;
}

MeshData MeshBuilder::MakeSphere(float radius, int segments, int rings) {
    MeshData mesh;
    // One band covers both hemispheres; the defaults give 17 rows of 25 vertices.
    AddSphereBand(mesh, radius, 0.0f, kPi, std::max(rings, 2), std::max(segments, 3), 0.0f, 0.0f,
                  1.0f);
    return mesh;
}

MeshData MeshBuilder::MakeCapsule(float radius, float height, int segments, int rings) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 1);
    MeshData mesh;
    // Half the straight part between the caps. Height 1.8 and radius 0.3 give 0.6, a total of 1.8
    // and vBottom of about 0.17. Height 0.4 gives 0, so the caps meet as a sphere 0.6 high.
    const float halfBody = std::max(0.0f, 0.5f * height - radius);
    const float total = 2.0f * (radius + halfBody);
    const float vBottom = radius / total;  // where the lower cap meets the body
    AddSphereBand(mesh, radius, 0.0f, 0.5f * kPi, rings, segments, -halfBody, 0.0f, vBottom);
    if (halfBody > 0.0f) {
        const auto first = static_cast<std::uint32_t>(mesh.Vertices.size());
        for (int i = 0; i <= segments; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(segments);
            const float a = 2.0f * kPi * t;
            const glm::vec3 n(std::cos(a), 0.0f, std::sin(a));
            // Repeats the position, normal and V of the cap's edge, so shading and texture run on
            // across the joint.
            AddVertex(mesh, radius * n + glm::vec3(0, -halfBody, 0), n, {t, vBottom});
            AddVertex(mesh, radius * n + glm::vec3(0, halfBody, 0), n, {t, 1.0f - vBottom});
        }
        for (int i = 0; i < segments; ++i) {
            const std::uint32_t a = first + 2 * i;
            AddQuad(mesh, a, a + 2, a + 3, a + 1);
        }
    }
    // `rings` counts for each cap, so a capsule has twice that many in total, besides the body.
    AddSphereBand(mesh, radius, 0.5f * kPi, kPi, rings, segments, halfBody, 1.0f - vBottom, 1.0f);
    return mesh;
}

}  // namespace Engine
