#pragma once

namespace ProjectGrimhalde {

/// The lines the player says when the interaction code finds something missing or found: what
/// the interaction classes need of the play scene's monologue, so they do not depend on the HUD.
class IMonologue {
public:
    virtual ~IMonologue() = default;
    virtual void HandleNeedPuzzles() = 0;
    virtual void HandleNeedKey() = 0;
    virtual void HandleDoorClosed() = 0;
    virtual void HandleTryingGrimhaldeRoomDoorOpening() = 0;
    virtual void HandleGrimhaldeRoomKeyPickup() = 0;
};

}  // namespace ProjectGrimhalde
