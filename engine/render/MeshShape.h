#pragma once

#include <glm/vec3.hpp>

#include "engine/render/MeshData.h"

namespace Engine {

/// The procedural shapes a MeshRenderer or a mesh asset's part can be; Custom takes its
/// triangles from a mesh asset.
enum class MeshShape { Box, Plane, Cylinder, Sphere, Capsule, Custom };

/// Builds the triangles of a procedural shape of the given full size (metres), centred on the
/// origin, Y up:
///  - Box: the extents along x, y, z.
///  - Plane: facing +Y, x by z (y is ignored).
///  - Cylinder, Sphere: size.x and size.z are the diameters across, size.y the height.
///  - Capsule: radius size.x / 2, height size.y cap to cap, squashed along z by size.z / size.x.
/// Custom (or a zero size) gives an empty mesh.
class ProceduralShape {
public:
    static MeshData Build(MeshShape shape, const glm::vec3& size);
};

}  // namespace Engine
