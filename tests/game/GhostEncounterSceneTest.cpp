/*
 * Plays whole encounters in the real scenes, from the start-up scene through the menu into the
 * mansion or the cellar. Set-up leaves each test in the play scene with the ghost, the player, the
 * noise overlay and an event log at hand. The tests then step in fixed frames until something
 * happens or a time limit passes, and compare game times to check the delays. They cover the
 * catch, the torch and the photo, each in both scenes.
 */
#include <cmath>
#include <functional>

#include <gtest/gtest.h>

#include "engine/ui/ImageWidget.h"
#include "game/ads/VendraAdsSDKData.h"
#include "game/flow/GameEventsDispatcher.h"
#include "game/flow/ScenesSwitcher.h"
#include "game/ghost/Flashlight.h"
#include "game/ghost/Grimhalde.h"
#include "game/player/PlayerMovement.h"
#include "game/player/PlayerViewing.h"
#include "game/ui/PerlinNoise.h"
#include "tests/flow/FlowTestWorld.h"
#include "tests/game/GhostRig.h"
#include "tests/game/PlayWorld.h"

using namespace ProjectGrimhalde;
using GrimhaldeTest::PlayWorld;

namespace {

constexpr float Frame = 0.02f;

/// The game from its start-up scene into the real mansion (or cellar), headless, as a new game.
class GhostEncounterScene : public testing::TestWithParam<GameScene> {
protected:
    void SetUp() override {
        // The run is reset before any scene loads, so that no state of an earlier test reaches
        // this one.
        GrimhaldeTest::ResetRun(_folder.Path());
        VendraAdsSDKData::SetInitializationStatus(InitializationStatusType::Failed);
        _play.Load(0);
        StepUntil([] { return ScenesSwitcher::Instance()->ActiveScene() == GameScene::MainMenu; },
                  1.0);
        ASSERT_EQ(ScenesSwitcher::Instance()->ActiveScene(), GameScene::MainMenu);
        ScenesSwitcher::Instance()->LoadScene(GetParam());
        // The scene change asked for above is checked after a step.
        _play.world.Step(Frame);
        ASSERT_EQ(ScenesSwitcher::Instance()->ActiveScene(), GetParam());
        // Created only now, so the log holds nothing from the start-up scene or the menu.
        _log = std::make_unique<GrimhaldeTest::GameEventLog>(*GameEventsDispatcher::Instance());
        _ghost = _play.world.FindFirstComponent<Grimhalde>();
        ASSERT_NE(_ghost, nullptr);
        _player = &_play.world.FindObjectByName("Player")->GetTransform();
        // The argument includes inactive objects: the overlay is switched off until she appears,
        // and a plain search would miss it.
        _overlay = _play.world.FindAllComponents<PerlinNoise>(true).front();
    }

    /// Steps until `done` or `seconds` of game time; true when `done` came.
    bool StepUntil(const std::function<bool()>& done, double seconds) {
        // The condition is tested before each step, so one that already holds costs no time. The
        // limit is measured in game time and may be overrun by a frame.
        const double end = Engine::Time::GameTime() + seconds;
        while (!done()) {
            if (Engine::Time::GameTime() > end) {
                return false;
            }
            _play.world.Step(Frame);
        }
        return true;
    }

    bool Present() const { return _ghost->State() == GrimhaldeState::Present; }

    /// Turns the player's root and levels the camera so that the view looks at her.
    void FaceHer() {
        const glm::vec3 to = _ghost->GetTransform().Position() - _player->Position();
        // Gives the yaw from +Z towards +X: a ghost at an offset of 3 in both x and z needs 45
        // degrees. The height difference is ignored.
        _player->SetEulerAngles({0.0f, glm::degrees(std::atan2(to.x, to.z)), 0.0f});
    }

    // Destroyed in reverse order, so the log goes before the world and the folder last.
    GrimhaldeTest::TemporaryFolder _folder;
    PlayWorld _play;
    std::unique_ptr<GrimhaldeTest::GameEventLog> _log;
    Grimhalde* _ghost = nullptr;
    Engine::Transform* _player = nullptr;
    PerlinNoise* _overlay = nullptr;
};

TEST_P(GhostEncounterScene, SheGlidesIntoTheStandingPlayerAndTheDeathSceneFollows) {
    const double start = Engine::Time::GameTime();
    EXPECT_EQ(_ghost->State(), GrimhaldeState::Absent);
    EXPECT_FALSE(_overlay->GetGameObject().ActiveSelf());
    // The limit is the 7 s delay, the longest wait of 12 s and one second to spare.
    ASSERT_TRUE(StepUntil([this] { return Present(); }, 7.0 + 12.0 + 1.0));
    // Measured from the end of the loading frame, in which her schedule already began.
    EXPECT_GE(Engine::Time::GameTime() - start, 7.0 + 5.0 - Frame - 1e-3)
        << "7 s plus the shortest wait";
    EXPECT_TRUE(_overlay->GetGameObject().ActiveSelf()) << "the noise comes with her";

    ASSERT_TRUE(StepUntil([this] { return _log->Count(GameEvent::PlayerCatched) > 0; }, 4.0))
        << "she reaches him within her stay";
    const double caught = _log->FirstAt(GameEvent::PlayerCatched);
    EXPECT_EQ(_ghost->State(), GrimhaldeState::Caught);
    auto* movement = _player->GetGameObject().GetComponent<PlayerMovement>();
    EXPECT_FALSE(movement->Enabled()) << "the catch stops the walk";

    ASSERT_TRUE(StepUntil(
        [] { return ScenesSwitcher::Instance()->ActiveScene() == GameScene::Death; }, 2.0));
    EXPECT_EQ(_log->Count(GameEvent::PlayerCatched), 1);
    const double deathAt = Engine::Time::GameTime();
    EXPECT_GE(deathAt - caught, 1.3 - 1e-3);
    // The switch is only seen between frames, so up to two frames of 0.02 s are allowed: 1.34 s at
    // the latest.
    EXPECT_LE(deathAt - caught, 1.3 + 2.0 * Frame + 1e-3)
        << "the death scene 1.3 s after the catch";
}

TEST_P(GhostEncounterScene, TheTorchFacingHerMakesHerScreamOnceAndVanish) {
    _play.world.Step(Frame);  // the HUD binds its buttons as it starts
    ASSERT_TRUE(_play.ui->ClickButton("FlashlightButton"));
    auto* flashlight = _play.world.FindFirstComponent<Flashlight>();
    ASSERT_NE(flashlight, nullptr);
    EXPECT_TRUE(flashlight->IsEnabled());
    ASSERT_TRUE(StepUntil([this] { return Present(); }, 7.0 + 12.0 + 1.0));
    FaceHer();

    ASSERT_TRUE(StepUntil([this] { return _log->Count(GameEvent::LightHitsGrimhalde) > 0; }, 0.7))
        << "one probe interval finds her";
    const double hit = _log->FirstAt(GameEvent::LightHitsGrimhalde);
    EXPECT_EQ(_ghost->State(), GrimhaldeState::Screaming);
    // Exact equality is right here, because the scream must start in the very frame of the hit.
    EXPECT_EQ(_log->FirstAt(GameEvent::GrimhaldeScreamingStart), hit);
    ASSERT_TRUE(StepUntil([this] { return _ghost->State() == GrimhaldeState::Absent; }, 1.0));
    EXPECT_NEAR(Engine::Time::GameTime() - hit, 0.8, Frame + 1e-3);
    EXPECT_FALSE(_overlay->GetGameObject().ActiveSelf());

    // The condition never holds, so this simply runs 4 s, time in which a second hit or a catch
    // would show.
    StepUntil([] { return false; }, 4.0);
    EXPECT_EQ(_log->Count(GameEvent::LightHitsGrimhalde), 1);
    EXPECT_EQ(_log->Count(GameEvent::PlayerCatched), 0);
}

TEST_P(GhostEncounterScene, TheFramedPhotoSendsHerAwayForGoodAndTheFinalSceneFollows) {
    ASSERT_TRUE(StepUntil([this] { return Present(); }, 7.0 + 12.0 + 1.0));
    Engine::Transform* camera = &_play.world.FindObjectByName("Camera")->GetTransform();
    const glm::vec3 before = camera->Position();
    // Published by hand in place of taking the photo. The checks that follow run without a step,
    // so she must leave while the event is being handled.
    GameEventsDispatcher::Instance()->Publish(GameEvent::FramedPhotoTaken);
    const double taken = Engine::Time::GameTime();
    EXPECT_EQ(_ghost->State(), GrimhaldeState::Absent);
    EXPECT_FALSE(_overlay->GetGameObject().ActiveSelf());
    StepUntil([] { return false; }, 3.0);
    // The camera's drift is expected in the mansion alone; the cellar goes through the same steps
    // without this check.
    if (GetParam() == GameScene::Mansion) {
        EXPECT_GT(glm::length(camera->Position() - before), 0.3f) << "the view drifts to the photo";
    }
    // 3 s have passed already, so this limit reaches to 7 s after the photo, one more than the 6 s
    // expected.
    ASSERT_TRUE(StepUntil(
        [] { return ScenesSwitcher::Instance()->ActiveScene() == GameScene::Final; }, 4.0));
    EXPECT_NEAR(Engine::Time::GameTime() - taken, 6.0, 2.0 * Frame + 1e-3);
    EXPECT_EQ(_log->Count(GameEvent::PlayerCatched), 0);
}

INSTANTIATE_TEST_SUITE_P(PlayScenes, GhostEncounterScene,
                         testing::Values(GameScene::Mansion, GameScene::Cellar),
                         [](const testing::TestParamInfo<GameScene>& info) {
                             // The scene's name becomes the test's suffix, so a failure tells
                             // which scene it came from.
                             return Engine::EnumName(info.param);
                         });

}  // namespace
