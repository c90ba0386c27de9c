#pragma once

#include <string>

namespace Engine {
class Transform;
}

namespace ProjectGrimhalde {

/// Something the inventory can carry. Carried items stay scene objects: they move under the
/// inventory's transform and leave the world (hidden, not interactable), never destroyed.
class IInventoryItem {
public:
    virtual ~IInventoryItem() = default;
    /// The inventory name (see InventoryItemNames.h). Called ItemName rather than Name because
    /// every component already answers Name() with its object's name, and a puzzle piece's item
    /// name differs from its object's.
    virtual std::string ItemName() const = 0;
    /// Moves the item under `inventoryTransform` and takes it out of the world.
    virtual void SetInventoryAsParent(Engine::Transform& inventoryTransform) = 0;
};

}  // namespace ProjectGrimhalde
