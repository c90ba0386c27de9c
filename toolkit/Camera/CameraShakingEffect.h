#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"
#include "toolkit/Events/ScriptableEvent.h"

namespace Quillmere::Toolwright::Camera {

/// A short shake of the scene's main camera, started by each publication of an event channel.
///
/// While enabled it listens to `_playingTrigger`. A publication captures the main camera's world
/// position, then for `_durationInSeconds` of scaled game time moves the camera once per frame
/// to that position plus a random offset of at most `_force` × frame time (it never
/// accumulates), and finally puts the camera back exactly where the shake began. Publications
/// during a shake are ignored: a shake is neither restarted nor lengthened.
///
/// The main camera is the first active object tagged "MainCamera". Without one, a publication
/// logs a warning and does nothing. Disabling the component mid-shake cancels the pending end of
/// the shake and stops the jitter; the camera stays where it is and IsPlaying() stays true.
class CameraShakingEffect : public Engine::Component {
    ENGINE_OBJECT(CameraShakingEffect, Engine::Component)
public:
    /// The tag that marks the main camera's object.
    static constexpr const char* MainCameraTag = "MainCamera";

    static void Reflect(Engine::TypeBuilder<CameraShakingEffect>& type);

    /// True from a publication until the shake has ended.
    bool IsPlaying() const { return _isPlaying; }

    /// Authored values, for code that builds the component itself; set the trigger before the
    /// component is enabled.
    void SetPlayingTrigger(std::shared_ptr<Events::ScriptableEvent> trigger) {
        _playingTrigger = std::move(trigger);
    }
    void SetForce(float force) { _force = force; }
    void SetDurationInSeconds(float seconds) { _durationInSeconds = seconds; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnPlayingTriggered();
    Engine::Routine Play();
    void Stop();
    Engine::Transform* FindMainCamera() const;

    std::shared_ptr<Events::ScriptableEvent> _playingTrigger;
    float _force = 5.0f;
    float _durationInSeconds = 0.2f;
    glm::vec3 _initialPosition{0.0f};
    bool _isPlaying = false;
    Engine::Handle<Engine::Transform> _camera;  // the main camera of the running shake
};

/// Registers the module's classes (CameraShakingEffect).
void RegisterCameraTypes();

}  // namespace Quillmere::Toolwright::Camera
