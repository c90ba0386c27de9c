/*
 * Turns situations in the game into lines on the HUD. The handlers fetch their text from the data
 * asset and pass it with a duration to Show, which does nothing when no display is set. Start
 * subscribes to the game events for the photo's line alone; the other handlers wait to be called
 * directly or by the names registered in Reflect.
 */
#include "game/ui/PlayerMonologue.h"

#include <spdlog/spdlog.h>

#include "engine/core/FieldCodecs.h"
#include "game/flow/GameEventsDispatcher.h"
#include "game/ui/MonologueData.h"
#include "game/ui/MonologueDisplay.h"

namespace ProjectGrimhalde {

void PlayerMonologue::Reflect(Engine::TypeBuilder<PlayerMonologue>& type) {
    type.Field("_display", &PlayerMonologue::_display)
        .Field("_monologueData", &PlayerMonologue::_monologueData)
        .Method("HandleNeedPuzzles", &PlayerMonologue::HandleNeedPuzzles)
        .Method("HandleNeedKey", &PlayerMonologue::HandleNeedKey)
        .Method("HandleDoorClosed", &PlayerMonologue::HandleDoorClosed)
        .Method("HandleTryingGrimhaldeRoomDoorOpening",
                &PlayerMonologue::HandleTryingGrimhaldeRoomDoorOpening)
        .Method("HandeViewingPhoto", &PlayerMonologue::HandeViewingPhoto)
        .Method("HandleGrimhaldeRoomKeyPickup", &PlayerMonologue::HandleGrimhaldeRoomKeyPickup)
        .Method("HandleGrimhaldeBehind", &PlayerMonologue::HandleGrimhaldeBehind);
}

void PlayerMonologue::Start() {
    if (GameEventsDispatcher* dispatcher = GameEventsDispatcher::Instance()) {
        dispatcher->OnEventPublished.Subscribe(this, &PlayerMonologue::HandleGameEvent);
    } else {
        spdlog::error(
            "PlayerMonologue: the scene has no GameEventsDispatcher; the photo's line "
            "will not come");
    }
}

void PlayerMonologue::HandleGameEvent(GameEvent gameEvent) {
    if (gameEvent == GameEvent::FramedPhotoTaken) {
        // The call is scheduled by name, so this string must match the one in Reflect letter for
        // letter, "Hande" included.
        Invoke("HandeViewingPhoto", 1.5f);
    }
}

void PlayerMonologue::Show(const std::string& line, float seconds) const {
    if (MonologueDisplay* display = _display.Get()) {
        display->ShowMonologue(line, seconds);
    }
}

namespace {
// Takes a pointer to one of the getters, so the handlers share a single null check: with data set,
// &MonologueData::NeedKey returns data->NeedKey(); without data the result is an empty line.
const std::string& Line(const std::shared_ptr<MonologueData>& data,
                        const std::string& (MonologueData::*line)() const) {
    // Static because the function returns a reference; an ordinary local string would be gone
    // before the caller read it.
    static const std::string none;
    return data != nullptr ? ((*data).*line)() : none;
}
}  // namespace

void PlayerMonologue::HandleNeedPuzzles() {
    Show(Line(_monologueData, &MonologueData::NeedPuzzles), 3.0f);
}

void PlayerMonologue::HandleNeedKey() {
    Show(Line(_monologueData, &MonologueData::NeedKey), 3.0f);
}

void PlayerMonologue::HandleDoorClosed() {
    Show(Line(_monologueData, &MonologueData::DoorClosed), 3.0f);
}

void PlayerMonologue::HandleTryingGrimhaldeRoomDoorOpening() {
    Show(Line(_monologueData, &MonologueData::TryingOpenGrimhldeRoomDoor), 3.0f);
}

void PlayerMonologue::HandeViewingPhoto() {
    Show(Line(_monologueData, &MonologueData::ViewingPhoto), 5.0f);
}

void PlayerMonologue::HandleGrimhaldeRoomKeyPickup() {
    Show(Line(_monologueData, &MonologueData::GrimhaldeRoomKeyPickuped), 5.0f);
}

void PlayerMonologue::HandleGrimhaldeBehind() {
    // Checked here instead of through Line, since the duration comes from the data as well.
    // Without data nothing is shown and a line already on screen stays, whereas the other handlers
    // would replace it with an empty one.
    if (_monologueData != nullptr) {
        Show(_monologueData->GrimhaldeBehind(), _monologueData->GrimhaldeBehindTime());
    }
}

}  // namespace ProjectGrimhalde
