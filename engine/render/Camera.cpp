/*
 * Chooses the camera a world is seen from and turns its authored fields into a CameraView. An
 * enabled camera is listed in its world's RenderComponents and leaves the list when disabled, so
 * the two hooks must stay paired. MainIn() does its own search of the world's components and
 * doesn't use that list.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/core/FieldCodecs.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/RenderColor.h"
#include "engine/render/RenderComponents.h"

namespace Engine {

void Camera::Reflect(TypeBuilder<Camera>& type) {
    type.Field("_fieldOfView", &Camera::_fieldOfView)
        .Field("_nearClipPlane", &Camera::_nearClipPlane)
        .Field("_farClipPlane", &Camera::_farClipPlane)
        .Field("_clearColor", &Camera::_clearColor);
}

Camera* Camera::Main() {
    const World* world = World::Current();
    return world != nullptr ? MainIn(*world) : nullptr;
}

Camera* Camera::MainIn(const World& world) {
    Camera* first = nullptr;
    for (Camera* camera : world.FindAllComponents<Camera>()) {
        if (!camera->Enabled()) {
            continue;
        }
        // A tagged camera wins wherever it comes in the search; an untagged one is only
        // remembered.
        if (camera->CompareTag("MainCamera")) {
            return camera;
        }
        if (first == nullptr) {
            first = camera;
        }
    }
    return first;
}

CameraView Camera::GetView() const {
    CameraView view;
    const Transform& transform = GetTransform();
    view.Position = transform.Position();
    view.Rotation = transform.Rotation();
    view.FovDegrees = std::clamp(_fieldOfView, 1.0f, 179.0f);
    // The projection needs 0 < near < far; authored values outside that are nudged, not fatal.
    view.Near = std::max(_nearClipPlane, 0.001f);
    // Far is measured from the corrected near, so near -1 and far 0 become 0.001 and 0.011.
    view.Far = std::max(_farClipPlane, view.Near + 0.01f);
    view.ClearColor = RenderColor::ToLinear(_clearColor);
    return view;
}

void Camera::OnEnable() {
    RenderComponents::Of(GetWorld()).Add(*this);
}

void Camera::OnDisable() {
    RenderComponents::Of(GetWorld()).Remove(*this);
}

}  // namespace Engine
