#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshShape.h"

namespace Engine {

MeshData ProceduralShape::Build(MeshShape shape, const glm::vec3& size) {
    const glm::vec3 s = glm::max(size, glm::vec3(0.0f));
    MeshData mesh;
    // A flat or empty size would give degenerate triangles and undefined normals.
    const bool flat = shape == MeshShape::Plane ? (s.x <= 0.0f || s.z <= 0.0f)
                                                : (s.x <= 0.0f || s.y <= 0.0f || s.z <= 0.0f);
    if (flat) {
        return mesh;
    }
    switch (shape) {
        case MeshShape::Box:
            return MeshBuilder::MakeBox(s);
        case MeshShape::Plane:
            return MeshBuilder::MakePlane({s.x, s.z});
        case MeshShape::Cylinder:
            // Built as a unit shape and stretched, so an oval table top is one authored size.
            mesh.Append(MeshBuilder::MakeCylinder(0.5f, 1.0f), glm::scale(glm::mat4(1.0f), s));
            return mesh;
        case MeshShape::Sphere:
            mesh.Append(MeshBuilder::MakeSphere(0.5f), glm::scale(glm::mat4(1.0f), s));
            return mesh;
        case MeshShape::Capsule: {
            // Stretching along y would flatten the caps, so the height is built in.
            mesh.Append(MeshBuilder::MakeCapsule(0.5f * s.x, s.y),
                        glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, s.z / s.x)));
            return mesh;
        }
        case MeshShape::Custom:
            break;
    }
    return mesh;
}

}  // namespace Engine
