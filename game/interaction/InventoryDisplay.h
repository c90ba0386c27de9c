#pragma once

#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "game/contracts/Display.h"

namespace Engine {
class TextLabel;
}

namespace ProjectGrimhalde {

class IInventoryItem;

/// The HUD read-out of what is carried: how many puzzle pieces and how many keys. Changes only
/// through DisplayInfo, which the inventory calls after every change and once at start.
class InventoryDisplay final : public Display {
    ENGINE_OBJECT(InventoryDisplay, Display)
public:
    static void Reflect(Engine::TypeBuilder<InventoryDisplay>& type);

    /// Shows the counts of `items`, a snapshot of the inventory.
    void DisplayInfo(const std::vector<IInventoryItem*>& items);

    /// The label's text for `items`: "Puzzles: p", "Keys: k", both joined by " \n \n ", or " "
    /// when neither is carried. Other item names count nowhere.
    static std::string TextFor(const std::vector<IInventoryItem*>& items);

private:
    Engine::Handle<Engine::TextLabel> _GUIText;
};

}  // namespace ProjectGrimhalde
