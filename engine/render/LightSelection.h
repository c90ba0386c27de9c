#pragma once

#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/render/FrameLighting.h"

namespace Engine {

/// An axis-aligned box in world space.
struct WorldBounds {
    glm::vec3 Min{0.0f};
    glm::vec3 Max{0.0f};
};

/// The world box around a mesh box (`min`, `max` in mesh space) placed by `model`.
WorldBounds TransformBounds(const glm::mat4& model, const glm::vec3& min, const glm::vec3& max);

/// The point lights whose range reaches `bounds`: when at most ObjectLights::kPreferred do, all
/// of them, the brightest at the box's nearest point first (ties by list order); else up to
/// ObjectLights::kMax, those nearest `eye` (less their range) first, and `followsEye` (when
/// given) is set, as the choice then changes with the view.
ObjectLights SelectPointLights(const std::vector<PointLight>& lights, const WorldBounds& bounds,
                               const glm::vec3& eye, bool* followsEye = nullptr);

/// Whether a spot light's cone (to its range) can reach `bounds`: a sphere-around-the-box test
/// against the cone, conservative (a box it says no to is never lit by the light).
bool SpotLightReaches(const SpotLight& spot, const WorldBounds& bounds);

/// The six planes of a view-projection matrix (OpenGL clip space), for culling boxes.
class Frustum {
public:
    explicit Frustum(const glm::mat4& viewProjection);
    /// False only when the box lies wholly outside one of the planes.
    bool Intersects(const WorldBounds& bounds) const;

private:
    glm::vec4 _planes[6];
};

}  // namespace Engine
