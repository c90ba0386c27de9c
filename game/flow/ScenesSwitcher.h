#pragma once

#include "engine/core/Event.h"
#include "engine/core/Scene.h"
#include "game/flow/GameScene.h"
#include "game/flow/MonoSingleton.h"

namespace ProjectGrimhalde {

/// Every scene change of the game goes through LoadScene, and every completed load is reported
/// through SceneLoaded (the start-up scene's own load included).
class ScenesSwitcher : public MonoSingleton<ScenesSwitcher> {
    ENGINE_OBJECT(ScenesSwitcher, MonoSingleton<ScenesSwitcher>)
public:
    static void Reflect(Engine::TypeBuilder<ScenesSwitcher>& type);

    /// The build index of the most recently loaded scene; Initialization at first.
    GameScene ActiveScene() const { return _activeScene; }
    /// Raised after every completed load with its build index; ActiveScene already equals it.
    Engine::Event<GameScene> SceneLoaded;

    /// Asks for the scene whose build index is `scene`, in single mode. Returns at once; the load
    /// completes at the start of the next frame. The value is not checked.
    void LoadScene(GameScene scene);

protected:
    void Awake() override;

private:
    void OnSceneLoaded(const Engine::Scene& scene, Engine::LoadSceneMode mode);

    GameScene _activeScene = GameScene::Initialization;
};

}  // namespace ProjectGrimhalde
