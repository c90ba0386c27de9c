#pragma once

#include <string_view>

namespace ProjectGrimhalde::InventoryItemNames {

/// Every puzzle piece's item name, whatever its object is called.
inline constexpr std::string_view PuzzlePiece = "PuzzlePiece";
/// The two keys; each key's item name is also its scene-object name.
inline constexpr std::string_view TrapdoorKey = "TrapdoorKey";
inline constexpr std::string_view GrimhaldeRoomKey = "GrimhaldeRoom_Key";
/// Not an item: the ghost's room door, recognised by its scene-object name.
inline constexpr std::string_view GrimhaldeRoomDoor = "GrimhaldeRoom_Door";

}  // namespace ProjectGrimhalde::InventoryItemNames
