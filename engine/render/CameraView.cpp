/*
 * Builds the view and projection matrices from a camera pose, in the left-handed convention, and
 * makes a pose from a position and a target.
 */
#include "engine/render/CameraView.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace Engine {

glm::mat4 CameraView::GetViewMatrix() const {
    // Rotation applies first, then translation; this places the camera in the world, and its
    // inverse brings the world to the camera.
    const glm::mat4 pose = glm::translate(glm::mat4(1.0f), Position) * glm::mat4_cast(Rotation);
    return glm::inverse(pose);
}

glm::mat4 CameraView::GetProjectionMatrix(float aspect) const {
    return glm::perspectiveLH_NO(glm::radians(FovDegrees), aspect, Near, Far);
}

CameraView CameraView::LookAt(const glm::vec3& position, const glm::vec3& target,
                              float fovDegrees) {
    CameraView view;
    view.Position = position;
    view.FovDegrees = fovDegrees;
    glm::vec3 forward = target - position;
    // Target and position practically coincide, so there is no direction to normalise and the
    // identity rotation stays.
    if (glm::dot(forward, forward) < 1e-12f) {
        return view;
    }
    forward = glm::normalize(forward);
    // Looking almost straight up or down, +Y would be parallel to `forward` and give no sideways
    // axis, so +Z replaces it.
    const glm::vec3 up =
        std::abs(forward.y) > 0.999f ? glm::vec3(0.0f, 0.0f, 1.0f) : glm::vec3(0.0f, 1.0f, 0.0f);
    // quatLookAtLH builds the rotation whose +Z is `forward`, matching the view matrix above.
    view.Rotation = glm::quatLookAtLH(forward, up);
    return view;
}

}  // namespace Engine
