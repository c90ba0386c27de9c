#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/render/MeshData.h"

namespace Engine {

/// Procedural shapes with normals and texture coordinates, centred on the origin, Y up.
/// Sizes are in metres. Combine shapes with MeshData::Append() to build furniture as one mesh.
class MeshBuilder {
public:
    /// A box with the given full extents; each face maps the whole texture.
    static MeshData MakeBox(const glm::vec3& size);
    /// The part of MakeBox(size) inside the cell from `cellMin` to `cellMax` (mesh space, within
    /// the box): its faces cut to the cell with the whole box's texture coordinates, so that
    /// tiles drawn side by side look like the box.
    static MeshData MakeBoxTile(const glm::vec3& size, const glm::vec3& cellMin,
                                const glm::vec3& cellMax);
    /// A flat rectangle in the XZ plane facing +Y; `size` is (x, z). `uvTiles` repeats the
    /// texture that many times along each side.
    static MeshData MakePlane(const glm::vec2& size, const glm::vec2& uvTiles = glm::vec2(1.0f));
    /// An upright cylinder with caps; `segments` is clamped to at least 3.
    static MeshData MakeCylinder(float radius, float height, int segments = 24);
    /// A UV sphere; `segments` around, `rings` from pole to pole (at least 3 and 2).
    static MeshData MakeSphere(float radius, int segments = 24, int rings = 16);
    /// An upright capsule whose full height (cap to cap) is `height`; never shorter than 2 radii.
    static MeshData MakeCapsule(float radius, float height, int segments = 24, int rings = 8);
};

}  // namespace Engine
