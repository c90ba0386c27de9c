/*
 * Turns what the raycaster hits into a button, and a press of that button into its effect. A hit
 * on an interactable object stores it and shows the button; a click calls its Interact, whose
 * callback leads to Dispatch, and Dispatch picks the follow-up by the object's class: carry it,
 * fill the puzzle, use a key or deal with a door. The follow-ups need the inventory, while a
 * missing monologue only leaves the lines unspoken. The target is held by a handle, so it may be
 * destroyed between detection and click.
 */
#include "game/interaction/ItemInteractionBehaviour.h"

#include <vector>

#include <spdlog/spdlog.h>

#include "engine/core/FieldCodecs.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/contracts/IMonologue.h"
#include "game/contracts/InventoryItemNames.h"
#include "game/flow/SavableData.h"
#include "game/interaction/Door.h"
#include "game/interaction/Inventory.h"
#include "game/interaction/Key.h"
#include "game/interaction/LockingMechanism.h"
#include "game/interaction/PuzzleDoor.h"
#include "game/interaction/PuzzlePiece.h"
#include "game/interaction/Raycaster.h"
#include "game/interaction/SavedProgress.h"

namespace ProjectGrimhalde {

void ItemInteractionBehaviour::Reflect(Engine::TypeBuilder<ItemInteractionBehaviour>& type) {
    type.Field("_interactionButton", &ItemInteractionBehaviour::_interactionButton)
        .Field("_inventory", &ItemInteractionBehaviour::_inventory)
        .Field("_monologue", &ItemInteractionBehaviour::_monologue)
        .Field("_raycaster", &ItemInteractionBehaviour::_raycaster)
        .Method("HandleInteractionButtonClick",
                &ItemInteractionBehaviour::HandleInteractionButtonClick);
}

void ItemInteractionBehaviour::OnEnable() {
    if (Raycaster* raycaster = _raycaster.Get()) {
        // The connections are kept so that OnDisable can release exactly these two.
        _hits =
            raycaster->SuccessfulHit.Connect(this, &ItemInteractionBehaviour::HandleItemDetection);
        _misses =
            raycaster->HitFailed.Connect(this, &ItemInteractionBehaviour::DisableInteractionButton);
    }
    if (Engine::Button* button = _interactionButton.Get()) {
        button->OnClick().AddListener(this,
                                      &ItemInteractionBehaviour::HandleInteractionButtonClick);
    }
}

void ItemInteractionBehaviour::OnDisable() {
    _hits.Release();
    _misses.Release();
    if (Engine::Button* button = _interactionButton.Get()) {
        // Clears the whole click list, listeners of others included, so the button has to belong
        // to this component alone.
        button->OnClick().RemoveAllListeners();
    }
    // While the scene is torn down there is nothing left to switch off.
    if (!GetGameObject().IsDestroyPending()) {
        GetGameObject().SetActive(false);
    }
}

bool ItemInteractionBehaviour::IsInteractionButtonShown() const {
    const Engine::Button* button = _interactionButton.Get();
    return button != nullptr && button->GetGameObject().ActiveInHierarchy();
}

void ItemInteractionBehaviour::HandleItemDetection(const Engine::RaycastHit& hit) {
    Engine::GameObject* object = hit.GetGameObject();
    IInteractable* interactable =
        object != nullptr ? object->GetComponent<IInteractable>() : nullptr;
    // A hit on something that cannot be used, a bare wall for one, counts as a miss. The previous
    // target stays stored; hiding the button is what keeps it from being pressed.
    if (interactable == nullptr) {
        DisableInteractionButton();
        return;
    }
    _currentDetectedItem = interactable;
    EnableInteractionButton();
}

void ItemInteractionBehaviour::EnableInteractionButton() {
    if (Engine::Button* button = _interactionButton.Get()) {
        button->GetGameObject().SetActive(true);
    }
}

void ItemInteractionBehaviour::DisableInteractionButton() {
    if (Engine::Button* button = _interactionButton.Get()) {
        button->GetGameObject().SetActive(false);
    }
}

void ItemInteractionBehaviour::HandleInteractionButtonClick() {
    if (IInteractable* item = _currentDetectedItem.Get()) {
        // Dispatch runs only if the target calls back: FramedPhoto does not, so its press ends in
        // its own Interact.
        item->Interact([this](Engine::Component& interacted) { Dispatch(interacted); });
    } else {
        spdlog::warn("ItemInteractionBehaviour: pressed with nothing detected (or it is gone)");
    }
    // Hidden after each press, whatever came of it; the next hit on an interactable object shows
    // it again.
    DisableInteractionButton();
}

void ItemInteractionBehaviour::Dispatch(Engine::Component& interacted) {
    Inventory* inventory = _inventory.Get();
    if (inventory == nullptr) {
        spdlog::error("ItemInteractionBehaviour: no inventory; '{}' acted alone",
                      interacted.Name());
        return;
    }
    // By exact run-time class: a subclass does not take its base's row.
    const Engine::TypeInfo& type = interacted.GetType();
    // Comparing addresses works because StaticType gives each class its own TypeInfo. A class
    // without a row, such as Drawer, needs no follow-up and falls through.
    if (&type == &PuzzlePiece::StaticType()) {
        inventory->AddItem(static_cast<PuzzlePiece&>(interacted));
    } else if (&type == &PuzzleDoor::StaticType()) {
        InsertCarriedPieces(interacted);
    } else if (&type == &Key::StaticType()) {
        auto& key = static_cast<Key&>(interacted);
        // The pickup must be saved before the inventory saves the key as carried: Inventory::Start
        // counts on this order when it gives back a room key that was picked up but not carried.
        key.Pickup(nullptr);
        inventory->AddItem(key);
    } else if (type.Base() == &LockingMechanism::StaticType()) {
        // Matches classes derived directly from LockingMechanism; a plain LockingMechanism, or a
        // class one level further down, does not come here.
        UseTrapdoorKey(interacted);
    } else if (&type == &Door::StaticType()) {
        PressDoor(interacted);
    }
}

void ItemInteractionBehaviour::InsertCarriedPieces(Engine::Component& interacted) {
    auto& door = static_cast<PuzzleDoor&>(interacted);
    // Dispatch has already returned if there is no inventory, so the handle can be dereferenced
    // here and in the other follow-ups.
    Inventory& inventory = *_inventory;
    if (!inventory.IsCointains(InventoryItemNames::PuzzlePiece)) {
        if (IMonologue* monologue = _monologue.Get()) {
            monologue->HandleNeedPuzzles();
        }
        return;
    }
    // The inventory is emptied of pieces before the first one is inserted. With three carried, the
    // loop runs three times, then the door gets them in the order they were added. Handles allow
    // for a piece that is gone by its turn, and an item that is no PuzzlePiece casts to null and
    // is skipped.
    std::vector<Engine::Handle<PuzzlePiece>> pieces;
    while (inventory.IsCointains(InventoryItemNames::PuzzlePiece)) {
        IInventoryItem* item = inventory.RemoveItem(InventoryItemNames::PuzzlePiece);
        pieces.emplace_back(dynamic_cast<PuzzlePiece*>(item));
    }
    for (const auto& piece : pieces) {
        if (PuzzlePiece* inserted = piece.Get()) {
            door.InsertPiece(*inserted);
        }
    }
}

void ItemInteractionBehaviour::UseTrapdoorKey(Engine::Component& interacted) {
    auto& mechanism = static_cast<LockingMechanism&>(interacted);
    // The lock rides up on the opened hatch; asking for the key there again would be a lie.
    const SavableData* progress = SavedProgress("ItemInteractionBehaviour");
    // Without saved progress the lock alone decides.
    if (!mechanism.IsLocked() || (progress != nullptr && progress->IsCellarTrapdoorOpened)) {
        return;
    }
    Inventory& inventory = *_inventory;
    if (!inventory.IsCointains(InventoryItemNames::TrapdoorKey)) {
        if (IMonologue* monologue = _monologue.Get()) {
            monologue->HandleNeedKey();
        }
        return;
    }
    // Taking the key out clears its saved flag before the lock receives it. An item of that name
    // that is not a Key casts to null, and nothing is inserted.
    if (auto* key = dynamic_cast<Key*>(inventory.RemoveItem(InventoryItemNames::TrapdoorKey))) {
        mechanism.InsertKey(*key);
    }
}

void ItemInteractionBehaviour::PressDoor(Engine::Component& interacted) {
    auto& door = static_cast<Door&>(interacted);
    IMonologue* monologue = _monologue.Get();
    // A door without a lock counts as locked, as the door itself treats it.
    const LockingMechanism* lock = door.GetLockingMechanism();
    // Runs after the door's own Interact, so the refusal sound has been asked for by now. The
    // ghost's room door, locked and without its key carried, gets this line and then the one at
    // the end.
    if ((lock == nullptr || lock->IsLocked()) && monologue != nullptr) {
        monologue->HandleDoorClosed();
    }
    if (!door.IsGrimhaldeRoomDoor()) {
        return;
    }
    Inventory& inventory = *_inventory;
    if (inventory.IsCointains(InventoryItemNames::GrimhaldeRoomKey)) {
        // Open first, then remove: Open saves the door as opened before RemoveItem saves the key
        // as gone. The other way round, a run ending between the two saves would leave a key
        // picked up, not carried and the door shut, which Inventory::Start takes for a dropped key
        // and hands back.
        door.Open();
        inventory.RemoveItem(InventoryItemNames::GrimhaldeRoomKey);
    } else if (monologue != nullptr) {
        monologue->HandleTryingGrimhaldeRoomDoorOpening();
    }
}

}  // namespace ProjectGrimhalde
