/*
 * Shakes the main camera for a set time each time an event channel publishes while no shake is
 * running. OnEnable subscribes OnPlayingTriggered, which records the camera and its position,
 * schedules Stop and starts the Play routine. Play and Stop share `_isPlaying`: the routine
 * jitters the camera while the flag is set, and Stop restores the position and clears it.
 */
#include "toolkit/Camera/CameraShakingEffect.h"

#include <spdlog/spdlog.h>

#include "engine/core/Clock.h"
#include "engine/core/FieldCodecs.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"

namespace Quillmere::Toolwright::Camera {

void CameraShakingEffect::Reflect(Engine::TypeBuilder<CameraShakingEffect>& type) {
    type.Field("_playingTrigger", &CameraShakingEffect::_playingTrigger)
        .Field("_force", &CameraShakingEffect::_force)
        .Field("_durationInSeconds", &CameraShakingEffect::_durationInSeconds)
        .Field("_initialPosition", &CameraShakingEffect::_initialPosition)
        .Method("Stop", &CameraShakingEffect::Stop);
}

void CameraShakingEffect::OnEnable() {
    if (_playingTrigger != nullptr) {
        _playingTrigger->Subscribe(
            TOOLWRIGHT_CALLBACK(this, &CameraShakingEffect::OnPlayingTriggered));
    }
}

void CameraShakingEffect::OnDisable() {
    if (_playingTrigger != nullptr) {
        // This builds a fresh callback, yet it finds the entry added by OnEnable because callbacks
        // are matched by method and object id, not by instance.
        _playingTrigger->Unsubscribe(
            TOOLWRIGHT_CALLBACK(this, &CameraShakingEffect::OnPlayingTriggered));
    }
    CancelInvoke();
    // Routines outlive a disabled component; without this the camera would jitter on with no
    // Stop left to end it.
    StopAllRoutines();
}

void CameraShakingEffect::OnPlayingTriggered() {
    if (_isPlaying) {
        return;
    }
    Engine::Transform* camera = FindMainCamera();
    if (camera == nullptr) {
        spdlog::warn("Главная камера (объект с тегом {}) не найдена. Тряска камеры отменена.",
                     MainCameraTag);
        return;
    }
    _isPlaying = true;
    _camera = camera;
    _initialPosition = camera->Position();
    // The delayed call finds its target by text, so the string must stay equal to the name given
    // to Stop in Reflect.
    Invoke("Stop", _durationInSeconds);
    StartRoutine(Play());
}

Engine::Routine CameraShakingEffect::Play() {
    while (_isPlaying) {
        if (Engine::Transform* camera = _camera.Get()) {
            // With a force of 5 and a frame of 1/60 s the offset reaches at most about 0.083
            // units; a longer frame gives a wider jitter.
            const float reach = _force * Engine::Time::DeltaTime();
            camera->SetPosition(_initialPosition + reach * Engine::Random::InsideUnitSphere());
        }
        // Handing control back here lets the frame finish and Stop run; without it the loop would
        // spin forever.
        co_await Engine::WaitForEndOfFrame{};
    }
}

void CameraShakingEffect::Stop() {
    if (Engine::Transform* camera = _camera.Get()) {
        camera->SetPosition(_initialPosition);
    }
    _isPlaying = false;
}

Engine::Transform* CameraShakingEffect::FindMainCamera() const {
    for (Engine::GameObject* object : GetWorld().AllObjects()) {
        if (object->ActiveInHierarchy() && object->CompareTag(MainCameraTag)) {
            return &object->GetTransform();
        }
    }
    return nullptr;
}

void RegisterCameraTypes() {
    Engine::TypeRegistry::Register<CameraShakingEffect>();
}

}  // namespace Quillmere::Toolwright::Camera
