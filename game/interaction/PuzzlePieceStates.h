#pragma once

#include <string>
#include <string_view>

namespace ProjectGrimhalde {

struct SavableData;

/// Where each of the five puzzle pieces is, as the saved progress records it: one state string
/// and one spawn-point index per piece, the piece's number taken from its object name
/// ("PuzzlePiece_4" ... "PuzzlePiece_8"). The states only move forward: "" (not placed yet),
/// "InMansion", "InInventory", "Inserted".
namespace PuzzlePieceStates {

inline constexpr std::string_view NotPlaced = "";
inline constexpr std::string_view InMansion = "InMansion";
inline constexpr std::string_view InInventory = "InInventory";
inline constexpr std::string_view Inserted = "Inserted";

inline constexpr int FirstNumber = 4;
inline constexpr int LastNumber = 8;

/// "PuzzlePiece_<number>".
std::string ObjectName(int number);
/// The number of an object named "PuzzlePiece_4" ... "PuzzlePiece_8", or 0 for any other name.
int NumberOf(std::string_view objectName);
/// The piece's state field, or nullptr for a number outside 4 to 8.
std::string* StateOf(SavableData& data, int number);
const std::string* StateOf(const SavableData& data, int number);
/// The piece's spawn-point index field, or nullptr for a number outside 4 to 8.
int* PositionIndexOf(SavableData& data, int number);

}  // namespace PuzzlePieceStates
}  // namespace ProjectGrimhalde
