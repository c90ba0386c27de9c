#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/physics/Collider.h"

namespace Engine {

/// A static triangle mesh in the object's local space (shifted by Center), made of the authored
/// triangles (three indices each into the vertex list) and of any number of boxes (a centre and
/// a full size each). For walls, floors and furniture that are not one box. It never becomes
/// dynamic, even beside a Rigidbody.
class MeshCollider final : public Collider {
    ENGINE_OBJECT(MeshCollider, Collider)
public:
    static void Reflect(TypeBuilder<MeshCollider>& type);

    /// Replaces the triangles; rebuilds the body when it exists.
    void SetMesh(std::vector<glm::vec3> vertices, std::vector<int> indices);
    /// Replaces the boxes (`centers` and `sizes` pair up); rebuilds the body when it exists.
    void SetBoxes(std::vector<glm::vec3> centers, std::vector<glm::vec3> sizes);
    size_t TriangleCount() const;

protected:
    ColliderShape BuildShape(glm::vec3 scale) const override;
    /// No body while there are no triangles (a collider added in code before SetMesh).
    BodyId CreateBody(PhysicsWorld& world, uint64_t userData) override;

private:
    std::vector<glm::vec3> _vertices;
    std::vector<int> _indices;
    std::vector<glm::vec3> _boxCenters;
    std::vector<glm::vec3> _boxSizes;
};

}  // namespace Engine
