/*
 * Translates between the game's GameScene values and the world's build indices. LoadScene passes a
 * request to the world, and the finished load comes back through OnSceneLoaded, which stores the
 * scene and then publishes it. Both casts rely on each GameScene value being equal to its scene's
 * build index.
 */
#include "game/flow/ScenesSwitcher.h"

#include <spdlog/spdlog.h>

#include "engine/core/FieldCodecs.h"
#include "engine/core/World.h"

namespace ProjectGrimhalde {

void ScenesSwitcher::Reflect(Engine::TypeBuilder<ScenesSwitcher>& type) {
    type.Field("ActiveScene", &ScenesSwitcher::_activeScene);
}

void ScenesSwitcher::Awake() {
    // Never unsubscribed: the switcher lives for the whole run.
    GetWorld().SceneLoaded.Subscribe(this, &ScenesSwitcher::OnSceneLoaded);
    MonoSingleton<ScenesSwitcher>::Awake();
}

void ScenesSwitcher::LoadScene(GameScene scene) {
    GetWorld().LoadScene(static_cast<int>(scene), Engine::LoadSceneMode::Single);
}

void ScenesSwitcher::OnSceneLoaded(const Engine::Scene& scene, Engine::LoadSceneMode) {
    _activeScene = static_cast<GameScene>(scene.BuildIndex());
    spdlog::info("SceneLoaded {}", Engine::EnumName(_activeScene));
    if (SceneLoaded.HasSubscribers()) {
        SceneLoaded.Publish(_activeScene);
    }
}

}  // namespace ProjectGrimhalde
