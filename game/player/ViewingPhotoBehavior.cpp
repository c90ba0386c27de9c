/*
 * Enabling this component starts two things at once: the rotator is switched on to turn the view,
 * and a timer is set for the scene change. Update then carries the camera towards the viewing
 * point until the timer calls Finish. The timer does not wait for the camera to arrive, so the
 * duration and speed together decide how far it gets.
 */
#include "game/player/ViewingPhotoBehavior.h"

#include <spdlog/spdlog.h>

#include "engine/core/Clock.h"
#include "engine/core/FieldCodecs.h"
#include "engine/core/Math.h"
#include "engine/render/Camera.h"
#include "game/flow/ScenesSwitcher.h"
#include "game/player/Rotator.h"

namespace ProjectGrimhalde {

void ViewingPhotoBehavior::Reflect(Engine::TypeBuilder<ViewingPhotoBehavior>& type) {
    type.Field("_rotator", &ViewingPhotoBehavior::_rotator)
        .Field("_camera", &ViewingPhotoBehavior::_camera)
        .Field("_viewingPoint", &ViewingPhotoBehavior::_viewingPoint)
        .Method("Finish", &ViewingPhotoBehavior::Finish);
}

void ViewingPhotoBehavior::Setup(Rotator* rotator, Engine::Camera* camera,
                                 Engine::Transform* viewingPoint) {
    _rotator = rotator;
    _camera = camera;
    _viewingPoint = viewingPoint;
}

void ViewingPhotoBehavior::OnEnable() {
    if (Rotator* rotator = _rotator.Get()) {
        rotator->SetEnabled(true);
    }
    // The string must stay equal to the name registered in Reflect.
    Invoke("Finish", _duration);
}

void ViewingPhotoBehavior::Update() {
    Engine::Camera* camera = _camera.Get();
    const Engine::Transform* point = _viewingPoint.Get();
    if (camera == nullptr || point == nullptr) {
        return;
    }
    Engine::Transform& moved = camera->GetTransform();
    // At speed 1 a frame of 0.02 s moves the camera by at most 0.02 units, so it covers about 6
    // units in the 6 seconds before Finish.
    moved.SetPosition(Engine::Math::MoveTowards(moved.Position(), point->Position(),
                                                _approachGazeSpeed * Engine::Time::DeltaTime()));
}

void ViewingPhotoBehavior::Finish() {
    if (ScenesSwitcher* switcher = ScenesSwitcher::Instance()) {
        switcher->LoadScene(GameScene::Final);
    } else {
        spdlog::error("the photo was viewed but no ScenesSwitcher can load the final scene");
    }
}

}  // namespace ProjectGrimhalde
