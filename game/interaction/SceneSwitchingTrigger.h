#pragma once

#include "engine/core/Component.h"
#include "game/contracts/IInteractable.h"
#include "game/flow/GameScene.h"

namespace ProjectGrimhalde {

/// An exit: pressing it loads `_requestedScene` 0.3 s later (scaled game time). The exit named
/// "CellarDoor" also plays the first sound found on its object or below it. The callback is not
/// called.
class SceneSwitchingTrigger final : public Engine::Component, public IInteractable {
    ENGINE_OBJECT(SceneSwitchingTrigger, Engine::Component)
public:
    static void Reflect(Engine::TypeBuilder<SceneSwitchingTrigger>& type);

    void Interact(const InteractionCallback& onInteraction) override;
    /// Loads the requested scene; run as a scheduled call.
    void RequestSceneSwitching();

    GameScene RequestedScene() const { return _requestedScene; }

private:
    GameScene _requestedScene = GameScene::MainMenu;
};

}  // namespace ProjectGrimhalde
