#pragma once

#include <string>

#include "engine/core/Asset.h"
#include "engine/core/TypeBuilder.h"

namespace ProjectGrimhalde {

/// The player's lines, authored as a configuration asset (assets/config/MonologueData.json): the
/// six that the interactions and the photo call for, then the warning on the ghost's first
/// appearance in a scene with how long it stays. An unset line reads as empty.
class MonologueData final : public Engine::Asset {
    ENGINE_OBJECT(MonologueData, Engine::Asset)
public:
    static void Reflect(Engine::TypeBuilder<MonologueData>& type);

    const std::string& NeedKey() const { return _needKey; }
    const std::string& NeedPuzzles() const { return _needPuzzles; }
    const std::string& DoorClosed() const { return _doorClosed; }
    const std::string& TryingOpenGrimhldeRoomDoor() const { return _tryingOpenGrimhldeRoomDoor; }
    const std::string& ViewingPhoto() const { return _viewingPhoto; }
    const std::string& GrimhaldeRoomKeyPickuped() const { return _grimhaldeRoomKeyPickuped; }
    const std::string& GrimhaldeBehind() const { return _grimhaldeBehind; }
    float GrimhaldeBehindTime() const { return _grimhaldeBehindTime; }

    /// For tests and tools that build the lines in code, in the order above.
    void SetLines(std::string needKey, std::string needPuzzles, std::string doorClosed,
                  std::string tryingOpenGrimhldeRoomDoor, std::string viewingPhoto,
                  std::string grimhaldeRoomKeyPickuped);
    void SetGrimhaldeBehind(std::string line, float seconds) {
        _grimhaldeBehind = std::move(line);
        _grimhaldeBehindTime = seconds;
    }

private:
    std::string _needKey;
    std::string _needPuzzles;
    std::string _doorClosed;
    std::string _tryingOpenGrimhldeRoomDoor;
    std::string _viewingPhoto;
    std::string _grimhaldeRoomKeyPickuped;
    std::string _grimhaldeBehind;
    float _grimhaldeBehindTime = 4.0f;
};

}  // namespace ProjectGrimhalde
