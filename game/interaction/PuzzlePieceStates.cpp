/*
 * Translates between a piece's object name, its number and its two fields in the progress record.
 * The lookups return pointers into the record itself, so a caller reads and writes the saved
 * values in place, and nullptr stands for a number without a field.
 */
#include "game/interaction/PuzzlePieceStates.h"

#include "game/flow/SavableData.h"

namespace ProjectGrimhalde::PuzzlePieceStates {

namespace {
constexpr std::string_view Prefix = "PuzzlePiece_";

// One switch for the const and the mutable record.
template <class Data>
auto StateField(Data& data, int number) -> decltype(&data.PuzzlePiece4State) {
    // For a const record the deduced return type becomes a pointer to const, so both StateOf
    // overloads can share this switch.
    switch (number) {
        case 4:
            return &data.PuzzlePiece4State;
        case 5:
            return &data.PuzzlePiece5State;
        case 6:
            return &data.PuzzlePiece6State;
        case 7:
            return &data.PuzzlePiece7State;
        case 8:
            return &data.PuzzlePiece8State;
        default:
            return nullptr;
    }
}

}  // namespace

std::string ObjectName(int number) {
    return std::string(Prefix) + std::to_string(number);
}

int NumberOf(std::string_view objectName) {
    // The length test lets exactly one character follow the prefix: "PuzzlePiece_6" gives 6, while
    // "PuzzlePiece_10" gives 0. It also keeps back() from running on an empty name.
    if (objectName.size() != Prefix.size() + 1 || objectName.substr(0, Prefix.size()) != Prefix) {
        return 0;
    }
    const int number = objectName.back() - '0';
    // Also turns away non-digits: 'a' - '0' is 49, so the result is 0.
    return number >= FirstNumber && number <= LastNumber ? number : 0;
}

std::string* StateOf(SavableData& data, int number) {
    return StateField(data, number);
}

const std::string* StateOf(const SavableData& data, int number) {
    return StateField(data, number);
}

int* PositionIndexOf(SavableData& data, int number) {
    // Has to cover the same numbers as StateField, since the spawner checks a number once and then
    // dereferences both results.
    switch (number) {
        case 4:
            return &data.PuzzlePiece4PosIndex;
        case 5:
            return &data.PuzzlePiece5PosIndex;
        case 6:
            return &data.PuzzlePiece6PosIndex;
        case 7:
            return &data.PuzzlePiece7PosIndex;
        case 8:
            return &data.PuzzlePiece8PosIndex;
        default:
            return nullptr;
    }
}

}  // namespace ProjectGrimhalde::PuzzlePieceStates
