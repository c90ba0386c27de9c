#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/contracts/IMonologue.h"
#include "game/flow/GameEvent.h"

namespace ProjectGrimhalde {

class MonologueData;
class MonologueDisplay;

/// What the player says, one handler per situation: each shows its authored line on the HUD
/// for 3 s (5 s for the photo and the ghost's room key). The photo's line comes by itself,
/// 1.5 s after FramedPhotoTaken. The ghost warning stays as long as its data says.
class PlayerMonologue final : public Engine::Component, public IMonologue {
    ENGINE_OBJECT(PlayerMonologue, Engine::Component)
public:
    static void Reflect(Engine::TypeBuilder<PlayerMonologue>& type);

    void HandleNeedPuzzles() override;
    void HandleNeedKey() override;
    void HandleDoorClosed() override;
    void HandleTryingGrimhaldeRoomDoorOpening() override;
    void HandeViewingPhoto();
    void HandleGrimhaldeRoomKeyPickup() override;
    /// The ghost has come for the first time in this scene: what drives her off.
    void HandleGrimhaldeBehind();

protected:
    void Start() override;

private:
    void HandleGameEvent(GameEvent gameEvent);
    void Show(const std::string& line, float seconds) const;

    Engine::Handle<MonologueDisplay> _display;
    std::shared_ptr<MonologueData> _monologueData;
};

}  // namespace ProjectGrimhalde
