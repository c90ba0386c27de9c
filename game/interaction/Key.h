#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"
#include "game/contracts/IInteractable.h"
#include "game/contracts/IInventoryItem.h"
#include "game/contracts/IPickupable.h"

namespace Engine {
class AnimationPlayer;
class AudioSource;
class Collider;
class MeshRenderer;
}  // namespace Engine

namespace ProjectGrimhalde {

/// One of the two keys; its object name ("TrapdoorKey", "GrimhaldeRoom_Key") is also its item
/// name. Lies in the world, is picked up into the player's holder (saved), carried in the
/// inventory, and when used goes back to the parent it started under and plays its "Key Using"
/// clip, whose end (OnUsingAnimationEnd) hides it and raises Used.
///
/// A key restored as picked up starts hidden under the player's holder with no start parent;
/// using it then detaches it to the scene's top level.
class Key final : public Engine::Component,
                  public IInteractable,
                  public IPickupable,
                  public IInventoryItem {
    ENGINE_OBJECT(Key, Engine::Component)
public:
    static void Reflect(Engine::TypeBuilder<Key>& type);

    /// Raised when the using clip has ended.
    Engine::Event<> Used;

    std::string ItemName() const override { return Name(); }
    /// Calls `onInteraction` with the key and nothing else; the interaction button picks it up.
    void Interact(const InteractionCallback& onInteraction) override;
    /// Sound, under the player's holder, collider off, hidden, the pickup saved. The ghost's
    /// room key also shows its monologue line. `onPickup` is not used.
    void Pickup(const std::function<void(Engine::Component&)>& onPickup) override;
    void SetInventoryAsParent(Engine::Transform& inventoryTransform) override;
    /// Back under the start parent (world pose kept), the "Key Using" clip started, the use saved.
    /// The key stays hidden unless the clip shows it; without a clip Used never comes.
    void Use();

    void SetParent(Engine::Transform* targetTransform);
    void DisableInteractivity();
    void SetVisibility(bool value);
    // Hooks of the using clip; the code never calls them.
    void EnableVisibility();
    void DisableVisibility();
    void OnUsingAnimationEnd();

    Engine::Transform* StartParent() const { return _startParent.Get(); }

protected:
    void Start() override;

private:
    /// Under `holder`, at its origin (the top level of the scene when null).
    void HoldAt(Engine::Transform* holder);

    Engine::Handle<Engine::MeshRenderer> _meshRenderer;
    Engine::Handle<Engine::Collider> _collider;
    Engine::Handle<Engine::AnimationPlayer> _animation;
    Engine::Handle<Engine::Transform> _playersInventory;
    Engine::Handle<Engine::AudioSource> _audioSource;
    Engine::Handle<Engine::Transform> _startParent;
};

}  // namespace ProjectGrimhalde
