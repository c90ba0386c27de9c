#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/physics/RaycastHit.h"
#include "game/contracts/IEnableable.h"
#include "game/contracts/IPickupable.h"

namespace Engine {
class AnimationPlayer;
class AudioSource;
class Button;
class Light;
}  // namespace Engine

namespace ProjectGrimhalde {

class Raycaster;

/// The player's torch and only defence: its own HUD button switches it on and off with a click
/// and a clip, and while it is on the beam's detector reports the ghost, which makes her scream.
/// A scene started with progress already recorded starts with the torch on.
class Flashlight final : public Engine::Component, public IEnableable, public IPickupable {
    ENGINE_OBJECT(Flashlight, Engine::Component)
public:
    static void Reflect(Engine::TypeBuilder<Flashlight>& type);

    /// The use button's handler: click, then toggle.
    void OnInteractionButtonClicked();

    bool IsEnabled() const override { return _isEnabled; }
    Engine::Event<>& EnabledEvent() override { return Enabled; }
    Engine::Event<>& DisabledEvent() override { return Disabled; }
    void Enable() override;
    void Disable() override;

    /// Carried from the start; kept for the contract, nothing picks it up.
    void Pickup(const std::function<void(Engine::Component&)>& onPickup) override;

    void LockButton();
    void UnlockButton();

    Engine::Event<> Enabled;
    Engine::Event<> Disabled;

    /// Scene wiring for tests and tools.
    void Setup(Engine::Button* useButton, Engine::AnimationPlayer* animation, Engine::Light* light,
               Engine::AudioSource* audioSource, Raycaster* raycaster);

protected:
    void Start() override;

private:
    void HandleBeamHit(const Engine::RaycastHit& hit);
    void SetRaycasterEnabled(bool enabled);

    Engine::Handle<Engine::Button> _useButton;
    Engine::Handle<Engine::AnimationPlayer> _animation;
    Engine::Handle<Engine::Light> _light;
    Engine::Handle<Engine::AudioSource> _audioSource;
    Engine::Handle<Raycaster> _raycaster;
    bool _isEnabled = false;
};

}  // namespace ProjectGrimhalde
