#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/contracts/IInventoryItem.h"

namespace ProjectGrimhalde {

class InventoryDisplay;

/// What the player carries: keys and puzzle pieces, in the order they were added. The items
/// stay scene objects; while held each sits under this component's transform, hidden and not
/// interactable. Whether each key is carried is saved here (HasTrapdoorKey,
/// HasGrimhaldeRoomKey); carried pieces are saved through their own states. When it starts it
/// puts back what the saved progress says is carried (and her room's key picked up but never
/// saved as carried nor used), then shows the counts once.
class Inventory final : public Engine::Component {
    ENGINE_OBJECT(Inventory, Engine::Component)
public:
    static void Reflect(Engine::TypeBuilder<Inventory>& type);

    /// Appends `item`, moves it under this transform and refreshes the display; adding a key
    /// sets its saved flag and saves. Nothing stops the same item from being added twice.
    void AddItem(IInventoryItem& item);
    /// Takes out the first held item of that item name (exact, case-sensitive) and refreshes the
    /// display; the item stays where it is until its new owner moves it. A key name resets its
    /// saved flag and saves whether or not the key was held. nullptr when none is held.
    IInventoryItem* RemoveItem(std::string_view itemName);
    /// True when at least one held item has that item name.
    bool IsCointains(std::string_view name) const;
    /// The held items in order (a snapshot; destroyed ones left out).
    std::vector<IInventoryItem*> Items() const;

protected:
    void Start() override;

private:
    void RestoreItem(std::string_view objectName);
    void RefreshDisplay() const;

    Engine::Handle<InventoryDisplay> _display;
    std::vector<Engine::Handle<IInventoryItem>> _items;
};

}  // namespace ProjectGrimhalde
