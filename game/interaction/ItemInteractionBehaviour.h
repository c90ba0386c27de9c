#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Subscription.h"
#include "engine/physics/RaycastHit.h"
#include "game/contracts/IInteractable.h"

namespace Engine {
class Button;
}

namespace ProjectGrimhalde {

class Inventory;
class IMonologue;
class Raycaster;

/// The player's side of every interaction. Shows the HUD's interaction button while the view
/// ray's periodic cast hits an object that itself carries an interactable (not its parent or
/// child), and hides it on a cast that does not. A press lets the detected object act, then
/// decides by the object's exact run-time class what the press means: pieces and keys go into
/// the inventory, carried pieces into the puzzle door, the trapdoor key into the trapdoor's lock,
/// and the ghost's room key opens that door; missing things are said by the monologue.
///
/// Lives on its own child object of the player: disabling it (after the photo) drops every
/// subscription, every listener of the button, and deactivates that object.
class ItemInteractionBehaviour final : public Engine::Component {
    ENGINE_OBJECT(ItemInteractionBehaviour, Engine::Component)
public:
    static void Reflect(Engine::TypeBuilder<ItemInteractionBehaviour>& type);

    /// The press of the interaction button.
    void HandleInteractionButtonClick();

    /// The interactable of the last successful detection, or nullptr.
    IInteractable* CurrentDetectedItem() const { return _currentDetectedItem.Get(); }
    /// Whether the interaction button is shown.
    bool IsInteractionButtonShown() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void HandleItemDetection(const Engine::RaycastHit& hit);
    void EnableInteractionButton();
    void DisableInteractionButton();
    void Dispatch(Engine::Component& interacted);
    void InsertCarriedPieces(Engine::Component& door);
    void UseTrapdoorKey(Engine::Component& mechanism);
    void PressDoor(Engine::Component& door);

    Engine::Handle<Engine::Button> _interactionButton;
    Engine::Handle<Inventory> _inventory;
    Engine::Handle<IMonologue> _monologue;
    Engine::Handle<Raycaster> _raycaster;
    Engine::Handle<IInteractable> _currentDetectedItem;
    // The raycaster's reports while enabled.
    Engine::Subscription _hits;
    Engine::Subscription _misses;
};

}  // namespace ProjectGrimhalde
