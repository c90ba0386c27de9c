#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

namespace Engine {

/// Which primitive a ColliderShape describes.
enum class ShapeType { Box, Sphere, Capsule, TriangleMesh };

/// The geometry of a body, in the body's local space and in metres. Build one with the Make...
/// functions; only the fields of the chosen type are read.
struct ColliderShape {
    ShapeType Type = ShapeType::Box;
    glm::vec3 HalfExtents{0.5f};      ///< Box: half the size along each local axis.
    float Radius = 0.5f;              ///< Sphere and capsule.
    float Height = 2.0f;              ///< Capsule: end to end along local Y, caps included.
    std::vector<glm::vec3> Vertices;  ///< Triangle mesh: local-space positions.
    std::vector<uint32_t> Indices;    ///< Triangle mesh: three per triangle.

    /// A box given by its half-extents.
    static ColliderShape MakeBox(glm::vec3 halfExtents);
    /// A box given by its full size.
    static ColliderShape MakeBoxOfSize(glm::vec3 size) { return MakeBox(size * 0.5f); }
    static ColliderShape MakeSphere(float radius);
    /// A capsule along local Y; height is the total length and is raised to 2 * radius if shorter.
    static ColliderShape MakeCapsule(float radius, float height);
    /// A triangle mesh; only static and kinematic bodies may use one.
    static ColliderShape MakeTriangleMesh(std::vector<glm::vec3> vertices,
                                          std::vector<uint32_t> indices);
};

inline ColliderShape ColliderShape::MakeBox(glm::vec3 halfExtents) {
    ColliderShape shape;
    shape.Type = ShapeType::Box;
    shape.HalfExtents = halfExtents;
    return shape;
}

inline ColliderShape ColliderShape::MakeSphere(float radius) {
    ColliderShape shape;
    shape.Type = ShapeType::Sphere;
    shape.Radius = radius;
    return shape;
}

inline ColliderShape ColliderShape::MakeCapsule(float radius, float height) {
    ColliderShape shape;
    shape.Type = ShapeType::Capsule;
    shape.Radius = radius;
    shape.Height = height;
    return shape;
}

inline ColliderShape ColliderShape::MakeTriangleMesh(std::vector<glm::vec3> vertices,
                                                     std::vector<uint32_t> indices) {
    ColliderShape shape;
    shape.Type = ShapeType::TriangleMesh;
    shape.Vertices = std::move(vertices);
    shape.Indices = std::move(indices);
    return shape;
}

}  // namespace Engine
