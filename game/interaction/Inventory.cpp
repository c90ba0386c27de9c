/*
 * Keeps the list of carried items in step with the display and with the saved key flags. AddItem
 * and RemoveItem change the list, refresh the display and, for the two keys, write the flag and
 * save. Start goes the other way: it reads the saved progress, finds the objects by name and sends
 * them through AddItem. The list holds handles, so an item destroyed while carried leaves an empty
 * entry, which the lookups skip.
 */
#include "game/interaction/Inventory.h"

#include <spdlog/spdlog.h>

#include "engine/core/FieldCodecs.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/contracts/InventoryItemNames.h"
#include "game/flow/SavableData.h"
#include "game/interaction/InventoryDisplay.h"
#include "game/interaction/PuzzlePieceStates.h"
#include "game/interaction/SavedProgress.h"

namespace ProjectGrimhalde {

void Inventory::Reflect(Engine::TypeBuilder<Inventory>& type) {
    type.Field("_display", &Inventory::_display);
}

void Inventory::AddItem(IInventoryItem& item) {
    _items.emplace_back(&item);
    item.SetInventoryAsParent(GetTransform());
    RefreshDisplay();
    const std::string name = item.ItemName();
    const bool trapdoorKey = name == InventoryItemNames::TrapdoorKey;
    const bool roomKey = name == InventoryItemNames::GrimhaldeRoomKey;
    if (!trapdoorKey && !roomKey) {
        return;
    }
    // One of the two names is known to match by now, so testing for the trapdoor key is enough to
    // choose the flag. Without saved progress the item is still carried, just not recorded.
    if (SavableData* progress = SavedProgress("Inventory")) {
        (trapdoorKey ? progress->HasTrapdoorKey : progress->HasGrimhaldeRoomKey) = true;
        SaveProgress();
    }
}

IInventoryItem* Inventory::RemoveItem(std::string_view itemName) {
    IInventoryItem* removed = nullptr;
    for (auto it = _items.begin(); it != _items.end(); ++it) {
        IInventoryItem* item = it->Get();
        if (item != nullptr && item->ItemName() == itemName) {
            removed = item;
            // Erasing invalidates the iterator, so the loop has to be left before its next step.
            _items.erase(it);
            RefreshDisplay();
            break;
        }
    }
    const bool trapdoorKey = itemName == InventoryItemNames::TrapdoorKey;
    const bool roomKey = itemName == InventoryItemNames::GrimhaldeRoomKey;
    if (trapdoorKey || roomKey) {
        if (SavableData* progress = SavedProgress("Inventory")) {
            (trapdoorKey ? progress->HasTrapdoorKey : progress->HasGrimhaldeRoomKey) = false;
            SaveProgress();
        }
    }
    return removed;
}

bool Inventory::IsCointains(std::string_view name) const {
    for (const auto& held : _items) {
        const IInventoryItem* item = held.Get();
        if (item != nullptr && item->ItemName() == name) {
            return true;
        }
    }
    return false;
}

std::vector<IInventoryItem*> Inventory::Items() const {
    std::vector<IInventoryItem*> items;
    // An upper bound, since destroyed items still have an entry: three entries with one destroyed
    // reserve room for three and return two.
    items.reserve(_items.size());
    for (const auto& held : _items) {
        if (IInventoryItem* item = held.Get()) {
            items.push_back(item);
        }
    }
    return items;
}

void Inventory::Start() {
    if (const SavableData* progress = SavedProgress("Inventory")) {
        // Copied first: restoring a key saves, and the flags must be the ones read at start.
        const SavableData saved = *progress;
        if (saved.HasTrapdoorKey) {
            RestoreItem(InventoryItemNames::TrapdoorKey);
        }
        // Her room's key saves its pickup one save before this inventory does: a run that ended
        // in between left it picked up, not carried and her door still shut, lost for good.
        // (A trapdoor key in that state is taken for spent: the trapdoor opens by itself.)
        const bool roomKeyDropped = saved.IsGrimhaldeRoomKeyPickuped &&
                                    !saved.HasGrimhaldeRoomKey && !saved.IsGrimhaldeRoomDoorOpened;
        if (saved.HasGrimhaldeRoomKey || roomKeyDropped) {
            RestoreItem(InventoryItemNames::GrimhaldeRoomKey);
        }
        for (int number = PuzzlePieceStates::FirstNumber; number <= PuzzlePieceStates::LastNumber;
             ++number) {
            // The pieces share one item name, so each is found by its numbered object name; for a
            // key, the same name serves as item name and object name.
            if (*PuzzlePieceStates::StateOf(saved, number) == PuzzlePieceStates::InInventory) {
                RestoreItem(PuzzlePieceStates::ObjectName(number));
            }
        }
    }
    // Each restored item has refreshed the display already; this call covers a start with nothing
    // to restore or no saved progress.
    RefreshDisplay();
}

void Inventory::RestoreItem(std::string_view objectName) {
    Engine::GameObject* object = GetWorld().FindObjectByName(objectName);
    IInventoryItem* item = object != nullptr ? object->GetComponent<IInventoryItem>() : nullptr;
    if (item == nullptr) {
        // A scene without the object cannot give it back; the rest is still restored.
        spdlog::warn(
            "Inventory: the saved progress says '{}' is carried, but scene '{}' has no "
            "active object of that name with an item on it; skipped",
            objectName, GetGameObject().GetScene().Name());
        return;
    }
    // Goes the normal way, so a restored key is saved as carried. For a dropped room key this
    // mends the progress: picked up but not carried becomes picked up and carried, and the next
    // start finds the plain case.
    AddItem(*item);
}

void Inventory::RefreshDisplay() const {
    if (InventoryDisplay* display = _display.Get()) {
        display->DisplayInfo(Items());
    }
}

}  // namespace ProjectGrimhalde
