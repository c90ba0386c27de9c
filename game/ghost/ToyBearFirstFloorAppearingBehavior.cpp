/*
 * Ties three scares of one toy bear to two doors' opening events and to the RadioLaughted game
 * event. Start subscribes a handler for each; a handler looks up its point by index, hands it to
 * the base class's Appear, then sets its own flag in the saved data and saves. The flags live in
 * SaveLoadSystem and decide on later visits which scares are still due. A handler that finds no
 * point returns before it shows or saves anything, so that scare stays due.
 */
#include "game/ghost/ToyBearFirstFloorAppearingBehavior.h"

#include <spdlog/spdlog.h>

#include "engine/core/FieldCodecs.h"
#include "game/flow/GameEventsDispatcher.h"
#include "game/flow/SaveLoadSystem.h"
#include "game/interaction/Door.h"
#include "game/interaction/LockingMechanism.h"

namespace ProjectGrimhalde {

namespace {

// Positions in the inherited appearingPoints list. The scene has to fill the list in this order,
// or a scare shows up at another one's place.
constexpr size_t EmptyRoomPoint = 0;
constexpr size_t RadioPoint = 1;
constexpr size_t BedPoint = 2;

}  // namespace

void ToyBearFirstFloorAppearingBehavior::Reflect(
    Engine::TypeBuilder<ToyBearFirstFloorAppearingBehavior>& type) {
    type.Field("_emptyRoomDoor", &ToyBearFirstFloorAppearingBehavior::_emptyRoomDoor)
        .Field("_grimhaldeRoomDoor", &ToyBearFirstFloorAppearingBehavior::_grimhaldeRoomDoor);
}

void ToyBearFirstFloorAppearingBehavior::SetDoors(Door* emptyRoomDoor, Door* grimhaldeRoomDoor) {
    _emptyRoomDoor = emptyRoomDoor;
    _grimhaldeRoomDoor = grimhaldeRoomDoor;
}

void ToyBearFirstFloorAppearingBehavior::Start() {
    SaveLoadSystem* saves = SaveLoadSystem::Instance();
    // The handlers use the save system without testing for it, so none of them may be subscribed
    // when it is absent here.
    if (saves == nullptr) {
        spdlog::error(
            "ToyBearFirstFloorAppearingBehavior on '{}' finds no SaveLoadSystem; the "
            "bear stays hidden",
            Name());
        return;
    }
    // A missing door costs its own scare and no other: the subscriptions further down still go
    // ahead.
    if (_emptyRoomDoor == nullptr) {
        spdlog::error(
            "ToyBearFirstFloorAppearingBehavior on '{}' has no _emptyRoomDoor; the "
            "empty room's scare never comes",
            Name());
    } else if (!saves->SavableData().IsBearAppearedOnFloor) {
        // Subscribed for the whole visit: every opening of the door shows the bear again.
        _emptyRoomDoor->OnOpen().Subscribe(
            this, &ToyBearFirstFloorAppearingBehavior::HandleEmptyRoomDoorOpen);
    }
    // Once saved open, the ghost's room door stops being a door at scene start, and there is
    // nothing left to hear.
    if (_grimhaldeRoomDoor != nullptr) {
        _grimhaldeRoomDoor->OnOpen().Subscribe(
            this, &ToyBearFirstFloorAppearingBehavior::HandleGrimhaldeRoomDoorOpen);
    }
    if (GameEventsDispatcher* dispatcher = GameEventsDispatcher::Instance()) {
        dispatcher->OnEventPublished.Subscribe(
            this, &ToyBearFirstFloorAppearingBehavior::HandleGameEvent);
    } else {
        spdlog::warn("ToyBearFirstFloorAppearingBehavior on '{}' finds no GameEventsDispatcher",
                     Name());
    }
}

Engine::Transform* ToyBearFirstFloorAppearingBehavior::Point(size_t index) const {
    // With two points in the list, indexes 0 and 1 pass and BedPoint, 2, is refused; a slot left
    // empty in the scene is treated the same way.
    if (index >= appearingPoints.size() || appearingPoints[index] == nullptr) {
        spdlog::error("the toy bear on '{}' has no appearing point {}; the scare is skipped",
                      Name(), index);
        return nullptr;
    }
    return appearingPoints[index].Get();
}

void ToyBearFirstFloorAppearingBehavior::HandleEmptyRoomDoorOpen() {
    Engine::Transform* point = Point(EmptyRoomPoint);
    if (point == nullptr) {
        return;
    }
    Appear(*point);
    SaveLoadSystem* saves = SaveLoadSystem::Instance();
    // Not read again during this visit: Start tested it before subscribing, so the value counts
    // from the next scene start on.
    saves->SavableData().IsBearAppearedOnFloor = true;
    saves->Save();
}

void ToyBearFirstFloorAppearingBehavior::HandleGrimhaldeRoomDoorOpen() {
    SaveLoadSystem* saves = SaveLoadSystem::Instance();
    // Tested here and not in Start, so the second opening within one visit already finds the flag
    // set and leaves the bear alone.
    if (saves->SavableData().IsBearAppearedOnBed) {
        return;
    }
    Engine::Transform* point = Point(BedPoint);
    if (point == nullptr) {
        return;
    }
    Appear(*point);
    // The one scare shown turned: sitting on the bed the way the point faces.
    BearRoot().SetLocalEulerAngles(point->LocalEulerAngles());
    saves->SavableData().IsBearAppearedOnBed = true;
    saves->Save();
}

void ToyBearFirstFloorAppearingBehavior::HandleGameEvent(GameEvent gameEvent) {
    SaveLoadSystem* saves = SaveLoadSystem::Instance();
    // The dispatcher sends its other events here too; they drop out along with a laugh whose scare
    // has already been had.
    if (gameEvent != GameEvent::RadioLaughted || saves->SavableData().IsBearAppearedOnRadio) {
        return;
    }
    Engine::Transform* point = Point(RadioPoint);
    if (point == nullptr) {
        return;
    }
    Appear(*point);
    saves->SavableData().IsBearAppearedOnRadio = true;
    saves->Save();
}

}  // namespace ProjectGrimhalde
