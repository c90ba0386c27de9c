/*
 * Moves a key between the world, the player's holder and its starting place by reparenting its
 * transform and switching its collider and renderer. Start either restores a key the progress
 * shows as picked up or remembers the parent it lies under; Pickup carries it off, and Use sends
 * it back and starts the clip that leads to Used. The progress flags are chosen by object name, so
 * a key with any other name is still moved and hidden, but nothing about it is recorded.
 */
#include "game/interaction/Key.h"

#include "engine/animation/AnimationPlayer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/FieldCodecs.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "game/contracts/IMonologue.h"
#include "game/contracts/InventoryItemNames.h"
#include "game/flow/SavableData.h"
#include "game/interaction/SavedProgress.h"

namespace ProjectGrimhalde {

void Key::Reflect(Engine::TypeBuilder<Key>& type) {
    type.Field("_meshRenderer", &Key::_meshRenderer)
        .Field("_collider", &Key::_collider)
        .Field("_animation", &Key::_animation)
        .Field("_playersInventory", &Key::_playersInventory)
        .Field("_audioSource", &Key::_audioSource)
        .Method("EnableVisibility", &Key::EnableVisibility)
        .Method("DisableVisibility", &Key::DisableVisibility)
        .Method("OnUsingAnimationEnd", &Key::OnUsingAnimationEnd)
        .Method("DisableInteractivity", &Key::DisableInteractivity);
}

void Key::Start() {
    const SavableData* progress = SavedProgress("Key");
    // Without a progress record the key counts as not picked up and stays where the scene put it.
    const bool pickedUp =
        progress != nullptr &&
        ((Name() == InventoryItemNames::TrapdoorKey && progress->IsTrapdoorKeyPickuped) ||
         (Name() == InventoryItemNames::GrimhaldeRoomKey && progress->IsGrimhaldeRoomKeyPickuped));
    if (pickedUp) {
        HoldAt(_playersInventory.Get());
        DisableInteractivity();
        DisableVisibility();
        return;
    }
    // Taken before a pickup can reparent the key, since Use needs this parent to return to.
    _startParent = GetTransform().Parent();
}

void Key::Interact(const InteractionCallback& onInteraction) {
    if (onInteraction) {
        onInteraction(*this);
    }
}

void Key::Pickup(const std::function<void(Engine::Component&)>& /*onPickup*/) {
    if (Engine::AudioSource* source = _audioSource.Get()) {
        source->Play();
    }
    HoldAt(_playersInventory.Get());
    DisableInteractivity();
    DisableVisibility();
    SavableData* progress = SavedProgress("Key");
    if (Name() == InventoryItemNames::TrapdoorKey) {
        if (progress != nullptr) {
            progress->IsTrapdoorKeyPickuped = true;
            SaveProgress();
        }
    } else if (Name() == InventoryItemNames::GrimhaldeRoomKey) {
        // Outside the progress check, so the line is spoken even when there is no record to save
        // into.
        if (IMonologue* monologue = GetWorld().FindFirstComponent<IMonologue>()) {
            monologue->HandleGrimhaldeRoomKeyPickup();
        }
        if (progress != nullptr) {
            progress->IsGrimhaldeRoomKeyPickuped = true;
            SaveProgress();
        }
    }
}

// Leaves the key held as Pickup does, but without the sound, the monologue or a save.
void Key::SetInventoryAsParent(Engine::Transform& inventoryTransform) {
    HoldAt(&inventoryTransform);
    DisableVisibility();
    DisableInteractivity();
}

void Key::Use() {
    // Keeps the world pose, so the clip begins where the key was held, not at the parent's origin.
    SetParent(_startParent.Get());
    if (Engine::AnimationPlayer* animation = _animation.Get()) {
        animation->Play("Key Using");
    }
    SavableData* progress = SavedProgress("Key");
    if (progress == nullptr) {
        return;
    }
    if (Name() == InventoryItemNames::TrapdoorKey) {
        // Saved as the clip starts, not when it ends: Trapdoor::Start reads this flag, so a run
        // that stops mid-clip still finds the hatch open next time.
        progress->IsTrapdoorKeyUsed = true;
        SaveProgress();
    }
    if (Name() == InventoryItemNames::GrimhaldeRoomKey) {
        progress->IsGrimhaldeRoomKeyUsed = true;
        SaveProgress();
    }
}

void Key::SetParent(Engine::Transform* targetTransform) {
    GetTransform().SetParent(targetTransform, true);
}

void Key::HoldAt(Engine::Transform* holder) {
    // Carried keys sit at the holder itself, so that a use starts from the player's hands.
    Engine::Transform& transform = GetTransform();
    // The world pose is dropped here because the next two lines set the local one; the
    // quaternion's first component is w, so 1, 0, 0, 0 means no rotation.
    transform.SetParent(holder, false);
    transform.SetLocalPosition(glm::vec3(0.0f));
    transform.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

void Key::DisableInteractivity() {
    if (Engine::Collider* collider = _collider.Get()) {
        collider->SetEnabled(false);
    }
}

void Key::SetVisibility(bool value) {
    if (Engine::MeshRenderer* renderer = _meshRenderer.Get()) {
        renderer->SetEnabled(value);
    }
}

void Key::EnableVisibility() {
    SetVisibility(true);
}

void Key::DisableVisibility() {
    SetVisibility(false);
}

void Key::OnUsingAnimationEnd() {
    // Hidden before Used is raised, so subscribers such as the trapdoor's opening run with the key
    // already out of sight.
    DisableVisibility();
    Used.Publish();
}

}  // namespace ProjectGrimhalde
