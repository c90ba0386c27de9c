#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"

namespace Engine {
class Camera;
}

namespace ProjectGrimhalde {

class Rotator;

/// The ending: once the photo is taken the camera turns to where it hangs and drifts to a spot
/// in front of it, and the final scene follows a few seconds later. Starts disabled.
class ViewingPhotoBehavior final : public Engine::Component {
    ENGINE_OBJECT(ViewingPhotoBehavior, Engine::Component)
public:
    static void Reflect(Engine::TypeBuilder<ViewingPhotoBehavior>& type);

    /// Asks for the final scene.
    void Finish();

    void Setup(Rotator* rotator, Engine::Camera* camera, Engine::Transform* viewingPoint);

protected:
    void OnEnable() override;
    void Update() override;

private:
    Engine::Handle<Rotator> _rotator;
    Engine::Handle<Engine::Camera> _camera;
    Engine::Handle<Engine::Transform> _viewingPoint;
    // Fixed, not authored.
    float _approachGazeSpeed = 1.0f;
    float _duration = 6.0f;
};

}  // namespace ProjectGrimhalde
