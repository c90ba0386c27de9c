/*
 * Turns a snapshot of the carried items into the text of one label. DisplayInfo hands the list to
 * TextFor, which counts by item name and touches no label, so the wording can be checked without a
 * scene.
 */
#include "game/interaction/InventoryDisplay.h"

#include <fmt/format.h>

#include "engine/core/FieldCodecs.h"
#include "engine/ui/TextLabel.h"
#include "game/contracts/IInventoryItem.h"
#include "game/contracts/InventoryItemNames.h"

namespace ProjectGrimhalde {

void InventoryDisplay::Reflect(Engine::TypeBuilder<InventoryDisplay>& type) {
    type.Field("_GUIText", &InventoryDisplay::_GUIText);
}

std::string InventoryDisplay::TextFor(const std::vector<IInventoryItem*>& items) {
    int pieces = 0;
    int keys = 0;
    // The pointers must not be null; Inventory::Items leaves out the empty entries.
    for (const IInventoryItem* item : items) {
        const std::string name = item->ItemName();
        if (name == InventoryItemNames::PuzzlePiece) {
            ++pieces;
        } else if (name == InventoryItemNames::TrapdoorKey ||
                   name == InventoryItemNames::GrimhaldeRoomKey) {
            ++keys;
        }
    }
    const std::string puzzleLine = fmt::format("Puzzles: {}", pieces);
    const std::string keyLine = fmt::format("Keys: {}", keys);
    // Two pieces and one key give "Puzzles: 2 \n \n Keys: 1".
    if (pieces >= 1 && keys >= 1) {
        return puzzleLine + " \n \n " + keyLine;
    }
    if (pieces >= 1) {
        return puzzleLine;
    }
    if (keys >= 1) {
        return keyLine;
    }
    // The blank still goes to the label, so the old counts vanish with the last item.
    return " ";
}

void InventoryDisplay::DisplayInfo(const std::vector<IInventoryItem*>& items) {
    if (Engine::TextLabel* label = _GUIText.Get()) {
        label->SetText(TextFor(items));
    }
}

}  // namespace ProjectGrimhalde
