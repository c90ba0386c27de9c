#pragma once

#include "engine/core/Handle.h"
#include "game/flow/GameEvent.h"
#include "game/ghost/ToyBearAppearingBehavior.h"

namespace ProjectGrimhalde {

class Door;

/// The mansion's bear, with three points: 0 in the empty room, shown each time its door opens
/// until a visit starts with that scare already had; 1 by the radio, shown when it laughs; 2 on
/// the ghost's bed, shown the first time her room's door opens, turned as the point is. Each
/// scare is saved the moment it happens.
class ToyBearFirstFloorAppearingBehavior final : public ToyBearAppearingBehavior {
    ENGINE_OBJECT(ToyBearFirstFloorAppearingBehavior, ToyBearAppearingBehavior)
public:
    static void Reflect(Engine::TypeBuilder<ToyBearFirstFloorAppearingBehavior>& type);

    /// Scene wiring for tests and tools.
    void SetDoors(Door* emptyRoomDoor, Door* grimhaldeRoomDoor);

protected:
    void Start() override;

private:
    void HandleEmptyRoomDoorOpen();
    void HandleGrimhaldeRoomDoorOpen();
    void HandleGameEvent(GameEvent gameEvent);
    /// The point of that index, or nullptr (logged) when the scene gives fewer.
    Engine::Transform* Point(size_t index) const;

    Engine::Handle<Door> _emptyRoomDoor;
    Engine::Handle<Door> _grimhaldeRoomDoor;
};

}  // namespace ProjectGrimhalde
