#pragma once

#include <string>

#include "game/flow/JsonDataService.h"

namespace ProjectGrimhalde {

/// The player's whole progress: one plain record, held by SaveLoadSystem, written as save.json
/// with these 30 fields in this order (the misspellings are part of the file format).
struct SavableData {
    bool HasProgress = false;
    bool ControlsTutrialCompleted = false;
    float ViewingSensivitySliderValue = 400.0f;
    std::string CurrentPlayerScene = "Mansion";
    bool IsCellarVisited = false;
    bool IsCellarTrapdoorOpened = false;
    bool IsPuzzleDoorOpened = false;
    bool IsRadioInteractionCompleted = false;
    bool IsTrapdoorKeyPickuped = false;
    bool IsTrapdoorKeyUsed = false;
    bool HasTrapdoorKey = false;
    bool HasGrimhaldeRoomKey = false;
    bool IsGrimhaldeRoomKeyPickuped = false;
    bool IsGrimhaldeRoomKeyUsed = false;
    bool IsGrimhaldeRoomDoorOpened = false;
    bool IsBearAppearedOnFloor = false;
    bool IsBearAppearedOnRadio = false;
    bool IsBearAppearedOnBed = false;
    bool IsBearAppearedInCellar = false;
    std::string PuzzlePiece4State;
    std::string PuzzlePiece5State;
    std::string PuzzlePiece6State;
    std::string PuzzlePiece7State;
    std::string PuzzlePiece8State;
    int JewerlyBoxPositionIndex = 99;
    int PuzzlePiece4PosIndex = 99;
    int PuzzlePiece5PosIndex = 99;
    int PuzzlePiece6PosIndex = 99;
    int PuzzlePiece7PosIndex = 99;
    int PuzzlePiece8PosIndex = 99;

    friend bool operator==(const SavableData&, const SavableData&) = default;
};

}  // namespace ProjectGrimhalde

/// The save file's form: compact JSON on one line, the keys in field order, the float always
/// with a decimal point (400.0). Reading takes any number form for the float, leaves missing
/// keys at their defaults and ignores unknown ones; a value of the wrong kind makes the file
/// unreadable.
template <>
struct JsonRecord<ProjectGrimhalde::SavableData> {
    static std::string Write(const ProjectGrimhalde::SavableData& data);
    static bool Read(const std::string& text, ProjectGrimhalde::SavableData& data,
                     std::string& error);
};
