#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/CameraView.h"

namespace Engine {

class World;

/// Where the frame is seen from: the object's position, looking along its forward axis.
/// Authored fields: `_fieldOfView` (vertical, degrees), `_nearClipPlane` and `_farClipPlane`
/// (metres) and `_clearColor` (sRGB, what shows where nothing is drawn). Only the main camera
/// draws (see Main()).
class Camera : public Component {
    ENGINE_OBJECT(Camera, Component)
public:
    static void Reflect(TypeBuilder<Camera>& type);

    /// The enabled camera on an active object tagged "MainCamera", else the first enabled camera
    /// on an active object, in the current world; null when there is none.
    static Camera* Main();
    /// The same in `world`.
    static Camera* MainIn(const World& world);

    float FieldOfView() const { return _fieldOfView; }
    void SetFieldOfView(float degrees) { _fieldOfView = degrees; }
    float NearClipPlane() const { return _nearClipPlane; }
    void SetNearClipPlane(float metres) { _nearClipPlane = metres; }
    float FarClipPlane() const { return _farClipPlane; }
    void SetFarClipPlane(float metres) { _farClipPlane = metres; }
    const Color& ClearColor() const { return _clearColor; }
    void SetClearColor(const Color& color) { _clearColor = color; }

    /// The view this camera gives now: pose from its transform, colors in linear light.
    CameraView GetView() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    float _fieldOfView = 60.0f;
    float _nearClipPlane = 0.05f;
    float _farClipPlane = 100.0f;
    Color _clearColor{0.0f, 0.0f, 0.0f, 1.0f};
};

}  // namespace Engine
