/*
 * Takes the game from the start-up scene to the main menu. Start launches the StartUp routine,
 * which first checks the singletons, then loads the save, then waits for the advertising status,
 * and last calls RunGame. The check has to come first, because StartUp uses
 * SaveLoadSystem::Instance() without testing it for null.
 */
#include "game/flow/Bootstrap.h"

#include "engine/core/FieldCodecs.h"
#include "game/ads/VendraAdsSDKData.h"
#include "game/flow/SaveLoadSystem.h"
#include "game/flow/ScenesSwitcher.h"
#include "game/flow/UndestroyableParent.h"

#include <spdlog/spdlog.h>

namespace ProjectGrimhalde {

void Bootstrap::Reflect(Engine::TypeBuilder<Bootstrap>& type) {
    type.Method("RunGame", &Bootstrap::RunGame);
}

void Bootstrap::Start() {
    StartRoutine(StartUp());
}

bool Bootstrap::StartUpSceneIsWhole() const {
    // Every later scene reads these without checking: without them the game must not leave.
    bool whole = true;
    // Sets `whole` to false but does not stop, so one run logs every singleton that is missing or
    // misplaced.
    const auto require = [&](const Engine::Component* singleton, const char* name) {
        if (singleton == nullptr) {
            spdlog::error("the start-up scene has no {}; the game stays in the start-up scene",
                          name);
            whole = false;
        } else if (&singleton->GetGameObject().GetScene() != &GetWorld().SurvivorsScene()) {
            spdlog::error(
                "{} on '{}' is not on or under the UndestroyableParent, so it would not outlive "
                "the start-up scene; the game stays in the start-up scene",
                name, singleton->GetGameObject().Name());
            whole = false;
        }
    };
    require(UndestroyableParent::Instance(), "UndestroyableParent");
    require(ScenesSwitcher::Instance(), "ScenesSwitcher");
    require(SaveLoadSystem::Instance(), "SaveLoadSystem");
    return whole;
}

Engine::Routine Bootstrap::StartUp() {
    if (!StartUpSceneIsWhole()) {
        co_return;
    }
    SaveLoadSystem::Instance()->Load();
    // Tests before it waits, so a status that is already settled costs no frame. There is no time
    // limit: while the status is None, the menu does not open.
    while (VendraAdsSDKData::InitializationStatus() == InitializationStatusType::None) {
        co_await Engine::WaitForNextFrame{};
    }
    RunGame();
}

void Bootstrap::RunGame() {
    // Checked again here because RunGame is also registered as a method under its name and can be
    // called without StartUp's check.
    ScenesSwitcher* switcher = ScenesSwitcher::Instance();
    if (switcher == nullptr) {
        spdlog::error("there is no ScenesSwitcher to open the main menu with");
        return;
    }
    switcher->LoadScene(GameScene::MainMenu);
}

}  // namespace ProjectGrimhalde
