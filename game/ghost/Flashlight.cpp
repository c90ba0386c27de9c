/*
 * Toggles the torch and passes on what its beam hits. Start wires the use button and the raycaster
 * to their handlers; a click plays a sound and then calls Enable() or Disable() depending on
 * _isEnabled. Those two play a clip, switch the raycaster, update the flag and publish their
 * event. Parts are checked before use, so a torch lacking one still does the rest.
 */
#include "game/ghost/Flashlight.h"

#include <spdlog/spdlog.h>

#include "engine/animation/AnimationPlayer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/FieldCodecs.h"
#include "engine/core/GameObject.h"
#include "engine/render/Light.h"
#include "engine/ui/Button.h"
#include "game/flow/GameEventsDispatcher.h"
#include "game/flow/SaveLoadSystem.h"
#include "game/interaction/Raycaster.h"

namespace ProjectGrimhalde {

void Flashlight::Reflect(Engine::TypeBuilder<Flashlight>& type) {
    type.Field("_useButton", &Flashlight::_useButton)
        .Field("_animation", &Flashlight::_animation)
        .Field("_light", &Flashlight::_light)
        .Field("_audioSource", &Flashlight::_audioSource)
        .Field("_raycaster", &Flashlight::_raycaster);
}

void Flashlight::Setup(Engine::Button* useButton, Engine::AnimationPlayer* animation,
                       Engine::Light* light, Engine::AudioSource* audioSource,
                       Raycaster* raycaster) {
    _useButton = useButton;
    _animation = animation;
    _light = light;
    _audioSource = audioSource;
    _raycaster = raycaster;
}

void Flashlight::Start() {
    SaveLoadSystem* saves = SaveLoadSystem::Instance();
    // HasRecord() is asked first because SavableData() would create a default record, with a
    // warning, if none were loaded.
    if (saves != nullptr && saves->HasRecord() && saves->SavableData().HasProgress) {
        // Goes through the click handler, so the sound plays too; with _isEnabled still false this
        // switches the torch on.
        OnInteractionButtonClicked();
    }
    if (Engine::Button* button = _useButton.Get()) {
        button->OnClick().AddListener(this, &Flashlight::OnInteractionButtonClicked);
    } else {
        spdlog::warn("Flashlight on '{}' has no use button; it cannot be switched", Name());
    }
    if (Raycaster* raycaster = _raycaster.Get()) {
        raycaster->SuccessfulHit.Subscribe(this, &Flashlight::HandleBeamHit);
    }
}

void Flashlight::OnInteractionButtonClicked() {
    if (Engine::AudioSource* click = _audioSource.Get()) {
        click->Play();
    }
    if (_isEnabled) {
        Disable();
    } else {
        Enable();
    }
}

// Does not look at the current state: a second call replays the clip and publishes Enabled again.
void Flashlight::Enable() {
    if (Engine::AnimationPlayer* animation = _animation.Get()) {
        animation->Play("Flashlight Taking");
    }
    SetRaycasterEnabled(true);
    // Set before publishing, so a subscriber that asks IsEnabled() already gets the new state.
    _isEnabled = true;
    Enabled.Publish();
}

void Flashlight::Disable() {
    if (Engine::AnimationPlayer* animation = _animation.Get()) {
        animation->Play("Flashlight Removing");
    }
    SetRaycasterEnabled(false);
    _isEnabled = false;
    Disabled.Publish();
}

void Flashlight::Pickup(const std::function<void(Engine::Component&)>& onPickup) {
    // Calling an empty std::function would throw, so a missing callback is skipped.
    if (onPickup) {
        onPickup(*this);
    }
}

void Flashlight::LockButton() {
    if (Engine::Button* button = _useButton.Get()) {
        // Blocks only the button: the torch keeps its present state, and code can still call
        // Enable() or Disable().
        button->SetInteractable(false);
    }
}

void Flashlight::UnlockButton() {
    if (Engine::Button* button = _useButton.Get()) {
        button->SetInteractable(true);
    }
}

void Flashlight::SetRaycasterEnabled(bool enabled) {
    if (Raycaster* raycaster = _raycaster.Get()) {
        raycaster->SetEnabled(enabled);
    }
}

void Flashlight::HandleBeamHit(const Engine::RaycastHit& hit) {
    const Engine::GameObject* object = hit.GetGameObject();
    // Walls, furniture and other objects without this tag end here, as does a hit without a game
    // object.
    if (object == nullptr || !object->CompareTag("Grimhalde")) {
        return;
    }
    // With no dispatcher present the hit is simply dropped.
    if (GameEventsDispatcher* dispatcher = GameEventsDispatcher::Instance()) {
        dispatcher->Publish(GameEvent::LightHitsGrimhalde);
    }
}

}  // namespace ProjectGrimhalde
