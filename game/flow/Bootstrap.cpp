#include "game/flow/Bootstrap.h"

#include "engine/core/FieldCodecs.h"
#include "game/ads/VendraAdsSDKData.h"
#include "game/flow/SaveLoadSystem.h"
#include "game/flow/ScenesSwitcher.h"

namespace ProjectGrimhalde {

void Bootstrap::Reflect(Engine::TypeBuilder<Bootstrap>& type) {
    type.Method("RunGame", &Bootstrap::RunGame);
}

void Bootstrap::Start() {
    StartRoutine(StartUp());
}

Engine::Routine Bootstrap::StartUp() {
    SaveLoadSystem::Instance()->Load();
    while (VendraAdsSDKData::InitializationStatus() == InitializationStatusType::None) {
        co_await Engine::WaitForNextFrame{};
    }
    RunGame();
}

void Bootstrap::RunGame() {
    ScenesSwitcher::Instance()->LoadScene(GameScene::MainMenu);
}

}  // namespace ProjectGrimhalde
