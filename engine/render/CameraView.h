#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace Engine {

/// Where a frame is seen from. The world is left-handed: +X right, +Y up, +Z forward, so an
/// identity rotation looks along +Z.
struct CameraView {
    glm::vec3 Position{0.0f};
    glm::quat Rotation{1.0f, 0.0f, 0.0f, 0.0f};
    /// Vertical field of view in degrees.
    float FovDegrees = 60.0f;
    /// Clip distances in metres; 0 < Near < Far.
    float Near = 0.05f;
    float Far = 100.0f;
    /// Linear color the frame starts from.
    glm::vec4 ClearColor{0.0f, 0.0f, 0.0f, 1.0f};
    /// How much the corners of the frame darken, 0 (not at all) to 1 (to black). Applied to the
    /// 3D scene only (screen-space drawing over it keeps its colors), at no extra pass.
    float Vignette = 0.0f;

    /// World-to-view matrix (view space: +Z into the screen).
    glm::mat4 GetViewMatrix() const;
    /// View-to-clip matrix for a target of the given aspect (width / height).
    glm::mat4 GetProjectionMatrix(float aspect) const;
    /// The unit direction the camera looks along.
    glm::vec3 GetForward() const { return Rotation * glm::vec3(0.0f, 0.0f, 1.0f); }
    glm::vec3 GetUp() const { return Rotation * glm::vec3(0.0f, 1.0f, 0.0f); }
    glm::vec3 GetRight() const { return Rotation * glm::vec3(1.0f, 0.0f, 0.0f); }

    /// A camera at `position` looking at `target` with +Y as up.
    static CameraView LookAt(const glm::vec3& position, const glm::vec3& target,
                             float fovDegrees = 60.0f);
};

}  // namespace Engine
