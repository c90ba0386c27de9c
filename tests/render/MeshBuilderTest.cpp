/*
 * Checks generated geometry by measuring its triangles, without stored reference meshes. A table
 * of shapes goes through one test of normals, indices, winding and size; another test cuts a box
 * into four tiles and holds them against the whole box; the last merges a moved and a mirrored
 * box. The shape and merge tests share one convention: for a triangle a, b, c, the cross product
 * of b - a and c - a points the way the normals do.
 */
#include <functional>
#include <string>

#include <gtest/gtest.h>
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/MeshBuilder.h"

namespace Engine {
namespace {

// Make is a function so that the mesh is built inside the test that checks it, not while the table
// is set up.
struct ShapeCase {
    std::string Name;
    std::function<MeshData()> Make;
    glm::vec3 ExpectedSize;
};

// GoogleTest finds this by argument lookup and prints the name in place of the raw bytes of the
// struct.
void PrintTo(const ShapeCase& shape, std::ostream* out) {
    *out << shape.Name;
}

class MeshBuilderShapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(MeshBuilderShapes, HasUnitNormalsFrontWindingAndExpectedBounds) {
    const MeshData mesh = GetParam().Make();
    ASSERT_FALSE(mesh.Vertices.empty());
    // The winding loop below reads three indices at a time, so a leftover one or two would take it
    // past the end.
    ASSERT_EQ(mesh.Indices.size() % 3, 0u);
    for (const Vertex& v : mesh.Vertices) {
        EXPECT_NEAR(glm::length(v.Normal), 1.0f, 1e-4f);
        // Only the lower side is checked: coordinates above 1 pass.
        EXPECT_GE(v.Uv.x, -1e-5f);
        EXPECT_GE(v.Uv.y, -1e-5f);
    }
    for (std::uint32_t index : mesh.Indices) {
        // An assertion that stops the test, because the loop below uses these indices to read
        // vertices.
        ASSERT_LT(index, mesh.Vertices.size());
    }
    // Front faces wind so that the edge cross product points out along the vertex normals.
    for (std::size_t i = 0; i < mesh.Indices.size(); i += 3) {
        const Vertex& a = mesh.Vertices[mesh.Indices[i]];
        const Vertex& b = mesh.Vertices[mesh.Indices[i + 1]];
        const Vertex& c = mesh.Vertices[mesh.Indices[i + 2]];
        const glm::vec3 face = glm::cross(b.Position - a.Position, c.Position - a.Position);
        // On curved shapes the three normals differ, so their sum stands for the outward
        // direction. The strict comparison also rejects triangles without area, whose cross
        // product is zero.
        EXPECT_GT(glm::dot(face, a.Normal + b.Normal + c.Normal), 0.0f) << "triangle " << i / 3;
    }
    const glm::vec3 size = mesh.GetBoundsMax() - mesh.GetBoundsMin();
    EXPECT_NEAR(size.x, GetParam().ExpectedSize.x, 1e-3f);
    EXPECT_NEAR(size.y, GetParam().ExpectedSize.y, 1e-3f);
    EXPECT_NEAR(size.z, GetParam().ExpectedSize.z, 1e-3f);
    // Size alone would accept a shifted mesh; this asks that the bounds are centred on the origin.
    const glm::vec3 centre = 0.5f * (mesh.GetBoundsMax() + mesh.GetBoundsMin());
    EXPECT_NEAR(glm::length(centre), 0.0f, 1e-3f);
}

// The capsule's height includes its round ends: 2.0 stays 2.0. A height of 0.2 is less than the
// two radii of 0.5 together, so the ends alone set the size and it comes out as 1 in each
// direction.
INSTANTIATE_TEST_SUITE_P(
    Shapes, MeshBuilderShapes,
    ::testing::Values(
        ShapeCase{"Box",
                  [] {
                      return MeshBuilder::MakeBox({1.0f, 2.0f, 3.0f});
                  },
                  {1, 2, 3}},
        ShapeCase{"Plane",
                  [] {
                      return MeshBuilder::MakePlane({4.0f, 2.0f});
                  },
                  {4, 0, 2}},
        ShapeCase{"Cylinder", [] { return MeshBuilder::MakeCylinder(0.5f, 2.0f, 32); }, {1, 2, 1}},
        ShapeCase{"Sphere", [] { return MeshBuilder::MakeSphere(1.5f, 32, 16); }, {3, 3, 3}},
        ShapeCase{"Capsule",
                  [] { return MeshBuilder::MakeCapsule(0.4f, 2.0f, 32, 8); },
                  {0.8f, 2.0f, 0.8f}},
        ShapeCase{"ShortCapsuleIsASphere",
                  [] { return MeshBuilder::MakeCapsule(0.5f, 0.2f, 16, 8); },
                  {1, 1, 1}}),
    [](const auto& info) { return info.param.Name; });

TEST(MeshBuilderTiles, TilesOfABoxCoverItsFacesWithItsTextureCoordinates) {
    const glm::vec3 size(12.0f, 0.2f, 9.0f);
    const MeshData whole = MeshBuilder::MakeBox(size);
    // Where a point of a face sits in the face's texture: from the whole box's corners.
    const auto expectedUv = [&](const Vertex& vertex) {
        for (std::size_t face = 0; face < 6; ++face) {
            const Vertex& a = whole.Vertices[face * 4];
            const Vertex& b = whole.Vertices[face * 4 + 1];
            const Vertex& d = whole.Vertices[face * 4 + 3];
            if (glm::dot(a.Normal, vertex.Normal) > 0.99f) {
                const glm::vec3 p = vertex.Position - a.Position;
                return glm::vec2(glm::dot(p, b.Position - a.Position) /
                                     glm::dot(b.Position - a.Position, b.Position - a.Position),
                                 glm::dot(p, d.Position - a.Position) /
                                     glm::dot(d.Position - a.Position, d.Position - a.Position));
            }
        }
        // No face has this normal; -1 lies outside the texture range, so the comparison with the
        // tile's coordinate fails.
        return glm::vec2(-1.0f);
    };
    const auto area = [](const MeshData& mesh) {
        float total = 0.0f;
        for (std::size_t i = 0; i < mesh.Indices.size(); i += 3) {
            const glm::vec3 a = mesh.Vertices[mesh.Indices[i]].Position;
            const glm::vec3 b = mesh.Vertices[mesh.Indices[i + 1]].Position;
            const glm::vec3 c = mesh.Vertices[mesh.Indices[i + 2]].Position;
            total += 0.5f * glm::length(glm::cross(b - a, c - a));
        }
        return total;
    };
    const glm::vec3 h = 0.5f * size;
    float tiled = 0.0f;
    for (const float x0 : {-h.x, -2.0f}) {
        for (const float z0 : {-h.z, 1.0f}) {
            const glm::vec3 min(x0, -h.y, z0);
            // The cuts are uneven on purpose of the layout: x runs -6, -2, 6 and z runs -4.5, 1,
            // 4.5. Comparing floats with == works here because x0 and z0 are copies of the very
            // values they are compared with.
            const glm::vec3 max(x0 == -h.x ? -2.0f : h.x, h.y, z0 == -h.z ? 1.0f : h.z);
            const MeshData tile = MeshBuilder::MakeBoxTile(size, min, max);
            // Top, bottom and the two outer sides of a corner tile.
            EXPECT_EQ(tile.Indices.size(), 4u * 6u);
            for (const Vertex& vertex : tile.Vertices) {
                EXPECT_TRUE(glm::all(glm::greaterThanEqual(vertex.Position, min - 1e-5f)));
                EXPECT_TRUE(glm::all(glm::lessThanEqual(vertex.Position, max + 1e-5f)));
                const glm::vec2 uv = expectedUv(vertex);
                EXPECT_NEAR(vertex.Uv.x, uv.x, 1e-4f);
                EXPECT_NEAR(vertex.Uv.y, uv.y, 1e-4f);
            }
            tiled += area(tile);
        }
    }
    // Gaps, overlaps or walls along the cuts would change the sum. The whole box has 2 * (12 * 9 +
    // 12 * 0.2 + 9 * 0.2) = 224.4 square metres.
    EXPECT_NEAR(tiled, area(whole), 1e-2f);
}

// Mirroring along x turns the winding of a triangle around, so the index order has to be swapped
// to keep the face outward. The moved box spans x from 1.5 to 2.5 and the mirrored one -0.5 to
// 0.5, which gives the joint bounds; twelve triangles each make 24.
TEST(MeshDataAppend, MovesPartsAndKeepsWindingUnderMirroring) {
    MeshData combined;
    combined.Append(MeshBuilder::MakeBox(glm::vec3(1.0f)),
                    glm::translate(glm::mat4(1.0f), glm::vec3(2.0f, 0.0f, 0.0f)));
    combined.Append(MeshBuilder::MakeBox(glm::vec3(1.0f)),
                    glm::scale(glm::mat4(1.0f), glm::vec3(-1.0f, 1.0f, 1.0f)));
    EXPECT_EQ(combined.GetTriangleCount(), 24u);
    EXPECT_NEAR(combined.GetBoundsMin().x, -0.5f, 1e-5f);
    EXPECT_NEAR(combined.GetBoundsMax().x, 2.5f, 1e-5f);
    for (std::size_t i = 0; i < combined.Indices.size(); i += 3) {
        const Vertex& a = combined.Vertices[combined.Indices[i]];
        const Vertex& b = combined.Vertices[combined.Indices[i + 1]];
        const Vertex& c = combined.Vertices[combined.Indices[i + 2]];
        const glm::vec3 face = glm::cross(b.Position - a.Position, c.Position - a.Position);
        // One corner's normal is enough here, as a box face is flat and its corners share it.
        EXPECT_GT(glm::dot(face, a.Normal), 0.0f);
        EXPECT_NEAR(glm::length(a.Normal), 1.0f, 1e-5f);
    }
}

}  // namespace
}  // namespace Engine
