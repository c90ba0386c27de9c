#include <cmath>
#include <functional>

#include <gtest/gtest.h>

#include "engine/physics/Physics.h"
#include "engine/ui/ImageWidget.h"
#include "game/ads/VendraAdsSDKData.h"
#include "game/flow/GameEventsDispatcher.h"
#include "game/flow/ScenesSwitcher.h"
#include "game/ghost/ChasingMovement.h"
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
    ASSERT_TRUE(StepUntil([this] { return Present(); }, 7.0 + 12.0 + 1.0));
    // Measured from the end of the loading frame, in which her schedule already began.
    EXPECT_GE(Engine::Time::GameTime() - start, 7.0 + 5.0 - Frame - 1e-3)
        << "7 s plus the shortest wait";
    EXPECT_TRUE(_overlay->GetGameObject().ActiveSelf()) << "the noise comes with her";

    ASSERT_TRUE(StepUntil([this] { return _log->Count(GameEvent::PlayerCatched) > 0; }, 5.0))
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

// She comes from behind far enough that a player who steps straight back into her at walking
// speed, from the moment she appears, takes at least 1.5 s to reach her.
class GhostFromBehind : public GhostEncounterScene {};

TEST_P(GhostFromBehind, SteppingBackIntoHerTakesAtLeastOneAndAHalfSeconds) {
    // In the hall, looking down its length: the room behind him is free.
    _player->SetPosition({0.0f, _player->Position().y, 7.0f});
    _player->SetEulerAngles({0.0f, 0.0f, 0.0f});
    ASSERT_TRUE(StepUntil([this] { return Present(); }, 7.0 + 12.0 + 1.0));
    const glm::vec3 toHer = _ghost->GetTransform().Position() - _player->Position();
    ASSERT_LT(glm::dot(glm::normalize(glm::vec3(toHer.x, 0.0f, toHer.z)), _player->Forward()),
              -0.99f)
        << "she stands behind him";
    const double appeared = Engine::Time::GameTime();
    _play.input->SetJoystickOverride(0.0f, -1.0f);
    ASSERT_TRUE(StepUntil([this] { return _log->Count(GameEvent::PlayerCatched) > 0; }, 5.0));
    _play.input->ClearJoystickOverride();
    EXPECT_GE(_log->FirstAt(GameEvent::PlayerCatched) - appeared, 1.5);
}

INSTANTIATE_TEST_SUITE_P(Hall, GhostFromBehind, testing::Values(GameScene::Mansion),
                         [](const testing::TestParamInfo<GameScene>& info) {
                             return Engine::EnumName(info.param);
                         });

struct DotCase {
    float Yaw;       // the player's turn
    float Pitch;     // the camera's tilt, positive looks down
    float Distance;  // from the eye to where the dot rests on her
    float Height;    // where on her body, from her middle upwards
};

// Wherever the aim dot rests on her, unhidden, the torch's light points there and its ray finds
// her at its next probe: the beam follows the view, not the torch model in the hand.
TEST_P(GhostEncounterScene, TheTorchFindsHerWhereverTheAimDotRestsOnHer) {
    _play.world.Step(Frame);  // the HUD binds its buttons as it starts
    ASSERT_TRUE(_play.ui->ClickButton("FlashlightButton"));
    StepUntil([] { return false; }, 0.5);  // the torch's clip has ended
    Engine::Transform* camera = &_play.world.FindObjectByName("Camera")->GetTransform();
    const Engine::GameObject* beam = _play.world.FindObjectByName("Beam");
    const Engine::GameObject* ray = _play.world.FindObjectByName("BeamRay");
    ASSERT_NE(beam, nullptr);
    ASSERT_NE(ray, nullptr);
    auto* chasing = _ghost->GetGameObject().GetComponent<ChasingMovement>();
    const glm::vec3 start = _player->Position();
    const float playerYaw = _player->EulerAngles().y;
    const DotCase cases[] = {
        {0.0f, 0.0f, 1.2f, 0.6f},   {0.0f, 0.0f, 2.5f, 0.7f},     {0.0f, 0.0f, 4.5f, 0.75f},
        {25.0f, 12.0f, 2.0f, 0.0f}, {-30.0f, 20.0f, 1.5f, -0.5f}, {10.0f, -8.0f, 3.0f, 0.8f},
        {-10.0f, 6.0f, 4.0f, 0.3f},
    };
    int found = 0;
    for (const DotCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "yaw " << c.Yaw << ", pitch " << c.Pitch << ", "
                                        << c.Distance << " m, height " << c.Height);
        _player->SetPosition(start);
        _player->SetEulerAngles({0.0f, playerYaw + c.Yaw, 0.0f});
        camera->SetLocalEulerAngles({c.Pitch, 0.0f, 0.0f});
        _ghost->Appear();
        chasing->SetEnabled(false);  // she stays where the dot rests on her
        const glm::vec3 dot = camera->Position() + camera->Forward() * c.Distance;
        _ghost->GetTransform().SetPosition(dot - glm::vec3(0.0f, c.Height, 0.0f));
        _play.world.Step(Frame);

        // The light comes from beside the eye and points along the view; the ray is the view's.
        EXPECT_GT(glm::dot(beam->GetTransform().Forward(), camera->Forward()), std::cos(1e-3f));
        EXPECT_LT(glm::length(beam->GetTransform().Position() - camera->Position()), 0.08f);
        EXPECT_GT(glm::dot(ray->GetTransform().Forward(), camera->Forward()), std::cos(1e-3f));
        EXPECT_LT(glm::length(ray->GetTransform().Position() - camera->Position()), 1e-3f);
        Engine::RaycastHit view;
        const bool seen =
            Engine::Physics::Raycast(camera->Position(), camera->Forward(), 10.0f, view) &&
            view.GetGameObject() == &_ghost->GetGameObject();
        if (!seen) {
            _ghost->Disappear();
            continue;  // something of the room stands in front of her there
        }
        ++found;
        const int before = _log->Count(GameEvent::LightHitsGrimhalde);
        EXPECT_TRUE(StepUntil([&] { return _log->Count(GameEvent::LightHitsGrimhalde) > before; },
                              0.3 + Frame))
            << "one probe interval finds her";
        StepUntil([this] { return _ghost->State() == GrimhaldeState::Absent; }, 1.0);
        _ghost->Disappear();
    }
    EXPECT_GE(found, 5) << "most placements leave her in plain view";
}

INSTANTIATE_TEST_SUITE_P(PlayScenes, GhostEncounterScene,
                         testing::Values(GameScene::Mansion, GameScene::Cellar),
                         [](const testing::TestParamInfo<GameScene>& info) {
                             // The scene's name becomes the test's suffix, so a failure tells
                             // which scene it came from.
                             return Engine::EnumName(info.param);
                         });

}  // namespace
