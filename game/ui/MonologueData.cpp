/*
 * Registers the asset's fields with the reflection system and lets code fill the same members
 * directly. Whichever way they are filled, the getters in the header return references to these
 * members, so a later change shows through a reference already held.
 */
#include "game/ui/MonologueData.h"

#include "engine/core/FieldCodecs.h"

namespace ProjectGrimhalde {

void MonologueData::Reflect(Engine::TypeBuilder<MonologueData>& type) {
    type.Field("_needKey", &MonologueData::_needKey)
        .Field("_needPuzzles", &MonologueData::_needPuzzles)
        .Field("_doorClosed", &MonologueData::_doorClosed)
        .Field("_tryingOpenGrimhldeRoomDoor", &MonologueData::_tryingOpenGrimhldeRoomDoor)
        .Field("_viewingPhoto", &MonologueData::_viewingPhoto)
        .Field("_grimhaldeRoomKeyPickuped", &MonologueData::_grimhaldeRoomKeyPickuped)
        .Field("_grimhaldeBehind", &MonologueData::_grimhaldeBehind)
        .Field("_grimhaldeBehindTime", &MonologueData::_grimhaldeBehindTime);
}

// Replaces all six lines at once, so an empty argument erases the earlier text; the ghost warning
// and its time are left alone. The arguments share one type, so two swapped lines would still
// compile.
void MonologueData::SetLines(std::string needKey, std::string needPuzzles, std::string doorClosed,
                             std::string tryingOpenGrimhldeRoomDoor, std::string viewingPhoto,
                             std::string grimhaldeRoomKeyPickuped) {
    _needKey = std::move(needKey);
    _needPuzzles = std::move(needPuzzles);
    _doorClosed = std::move(doorClosed);
    _tryingOpenGrimhldeRoomDoor = std::move(tryingOpenGrimhldeRoomDoor);
    _viewingPhoto = std::move(viewingPhoto);
    _grimhaldeRoomKeyPickuped = std::move(grimhaldeRoomKeyPickuped);
}

}  // namespace ProjectGrimhalde
