/*
 * Builds a walking player from code, steers it through the joystick override and measures how far
 * it gets in simulated time. Input goes from the override to the joystick, from there to
 * PlayerMovement, and out through the character controller, so the tests judge positions and not
 * internal speeds. Further tests publish game events and check which of them switch the walk off.
 * Measurements start from a position read after the rig is built, since the rig itself lets time
 * pass.
 */
#include <gtest/gtest.h>

#include "game/player/MovementConfig.h"
#include "game/player/PlayerMovement.h"
#include "game/player/WalkingEffect.h"
#include "tests/game/GameTestWorld.h"

using namespace ProjectGrimhalde;
using GrimhaldeTest::GameTestWorld;
using GrimhaldeTest::HorizontalDistance;

namespace {

/// The player's parts in code: a capsule on the floor, the walk and its footstep companion.
struct Rig {
    // The walking effect is set up first because the movement is handed it. Without a floor the
    // settling time is spent falling, about 0.25 × 9.8 = 2.45 units, so such tests must read their
    // start height afterwards and cannot assume 1.
    explicit Rig(GameTestWorld& test, bool withFloor = true) : test(test) {
        if (withFloor) {
            test.Floor();
        }
        joystick = &test.Joystick();
        root = &test.world.CreateObject("Player");
        root->GetTransform().SetPosition({0.0f, 1.0f, 0.0f});
        controller = &root->AddComponent<Engine::CharacterController>();
        controller->SetHeight(1.8f);
        controller->SetRadius(0.3f);
        Engine::GameObject& head = test.world.CreateObject("Head", &root->GetTransform());
        walking = &head.AddComponent<WalkingEffect>();
        walking->Setup(nullptr, &test.WalkAnimator(head), joystick);
        config = std::make_shared<MovementConfig>();
        movement = &root->AddComponent<PlayerMovement>();
        movement->Setup(walking, &root->GetTransform(), config, controller, joystick);
        // Settle on the floor before measuring.
        test.input.SetJoystickOverride(0.0f, 0.0f);
        test.StepFor(0.25f);
    }
    glm::vec3 Position() const { return root->GetTransform().Position(); }

    GameTestWorld& test;
    Engine::FloatingJoystick* joystick = nullptr;
    Engine::GameObject* root = nullptr;
    Engine::CharacterController* controller = nullptr;
    WalkingEffect* walking = nullptr;
    // Shared with the movement, so a test can change the speed after Setup and see it take effect.
    std::shared_ptr<MovementConfig> config;
    PlayerMovement* movement = nullptr;
};

struct WalkCase {
    const char* Name;
    float H, V;
    float YawDegrees;
    glm::vec3 ExpectedPerSecond;  // world units moved horizontally in one second
};

class PlayerWalk : public testing::TestWithParam<WalkCase> {};

// The yaw is set before the start position is read, and one second of walking makes the distance
// moved equal to the speed.
TEST_P(PlayerWalk, DeflectionBecomesAFacingRelativeSpeedLimitedToTheConfiguredOne) {
    const WalkCase& c = GetParam();
    GameTestWorld test;
    Rig rig(test);
    rig.root->GetTransform().SetEulerAngles({0.0f, c.YawDegrees, 0.0f});
    const glm::vec3 start = rig.Position();

    test.input.SetJoystickOverride(c.H, c.V);
    test.StepFor(1.0f);

    const glm::vec3 moved = rig.Position() - start;
    EXPECT_NEAR(moved.x, c.ExpectedPerSecond.x, 0.02f);
    EXPECT_NEAR(moved.z, c.ExpectedPerSecond.z, 0.02f);
    EXPECT_NEAR(moved.y, 0.0f, 0.01f) << "gravity keeps it on the floor";
}

// The deflection is cut to length 1 but not stretched to it. (1, 1) has length 1.414 and becomes
// 0.70711 on each axis, while (0.25, 0.25) has length 0.354 and passes unchanged. A yaw of 90
// degrees turns forward from +z to +x, and at 180 degrees walking backwards leads to +z.
INSTANTIATE_TEST_SUITE_P(
    Movement, PlayerWalk,
    testing::Values(
        WalkCase{"Rest", 0.0f, 0.0f, 0.0f, {0.0f, 0.0f, 0.0f}},
        WalkCase{"Forward", 0.0f, 1.0f, 0.0f, {0.0f, 0.0f, 1.0f}},
        WalkCase{"FullDiagonalIsNoFaster", 1.0f, 1.0f, 0.0f, {0.70711f, 0.0f, 0.70711f}},
        WalkCase{"HalfDeflectionIsHalfSpeed", 0.5f, 0.0f, 0.0f, {0.5f, 0.0f, 0.0f}},
        WalkCase{"SmallDiagonalIsProportional", 0.25f, 0.25f, 0.0f, {0.25f, 0.0f, 0.25f}},
        WalkCase{"ForwardFollowsTheRootsYaw", 0.0f, 1.0f, 90.0f, {1.0f, 0.0f, 0.0f}},
        WalkCase{"BackwardsTurnedAround", 0.0f, -1.0f, 180.0f, {0.0f, 0.0f, 1.0f}}),
    [](const testing::TestParamInfo<WalkCase>& info) { return std::string(info.param.Name); });

TEST(PlayerMovement, SpeedComesFromTheConfiguration) {
    GameTestWorld test;
    Rig rig(test);
    rig.config->SetValues(3, -9.8f);
    const glm::vec3 start = rig.Position();
    test.input.SetJoystickOverride(1.0f, 1.0f);
    test.StepFor(1.0f);
    // The full diagonal is limited to length 1 before the speed of 3 applies, so the distance is 3
    // and not 4.24.
    EXPECT_NEAR(HorizontalDistance(rig.Position(), start), 3.0f, 0.05f);
}

TEST(PlayerMovement, GravityIsAConstantFallSpeedOverAnEdge) {
    GameTestWorld test;
    Rig rig(test, /*withFloor=*/false);
    const float start = rig.Position().y;
    test.StepFor(1.0f);
    // A body accelerating from rest would cover about half of this in its first second; a constant
    // speed covers the full 9.8.
    EXPECT_NEAR(start - rig.Position().y, 9.8f, 0.05f);
    // Still the same speed in the next second: no acceleration carries over.
    const float second = rig.Position().y;
    test.StepFor(0.5f);
    EXPECT_NEAR(second - rig.Position().y, 4.9f, 0.05f);
}

TEST(PlayerMovement, PausedTimeMovesNothingGravityIncluded) {
    GameTestWorld test;
    Rig rig(test, /*withFloor=*/false);
    // Having no floor matters here: on one, the player would keep its height even if gravity
    // ignored the pause.
    const glm::vec3 start = rig.Position();
    Engine::Time::SetTimeScale(0.0f);
    test.input.SetJoystickOverride(1.0f, 1.0f);
    test.StepFor(0.5f);
    // Restored before the check, since the time scale is global and would freeze later tests.
    Engine::Time::SetTimeScale(1.0f);
    EXPECT_EQ(rig.Position(), start);
}

TEST(PlayerMovement, CannotWalkThroughAWall) {
    GameTestWorld test;
    Rig rig(test);
    test.Box("Wall", {0.0f, 1.5f, 2.0f}, {10.0f, 3.0f, 0.2f});
    test.input.SetJoystickOverride(0.0f, 1.0f);
    test.StepFor(4.0f);
    // The wall's near face is at 2.0 - 0.1 = 1.9, so the capsule's centre should stop near 1.6,
    // and 1.65 is allowed. Unhindered it would reach 4. The lower bound shows that it did walk up
    // to the wall.
    EXPECT_LT(rig.Position().z, 1.9f - rig.controller->Radius() + 0.05f);
    EXPECT_GT(rig.Position().z, 1.0f);
}

TEST(PlayerMovement, CatchingStopsTheWalkAndTheFootstepsForGood) {
    GameTestWorld test;
    Rig rig(test);
    test.Publish(GameEvent::PlayerCatched);
    EXPECT_FALSE(rig.movement->Enabled());
    EXPECT_FALSE(rig.walking->Enabled()) << "disabling the walk disables its footsteps";
    const glm::vec3 start = rig.Position();
    // Full deflection after the catch has to leave the position exactly equal, which shows that
    // the disabled component no longer reads the joystick.
    test.input.SetJoystickOverride(0.0f, 1.0f);
    test.StepFor(0.5f);
    EXPECT_EQ(rig.Position(), start);
}

TEST(PlayerMovement, TheFramedPhotoStopsTheWalk) {
    GameTestWorld test;
    Rig rig(test);
    test.Publish(GameEvent::FramedPhotoTaken);
    EXPECT_FALSE(rig.movement->Enabled());
}

// The counterpart to the two tests above: a handler that stopped the walk on every event would
// pass those and fail here. Half a second at one unit per second must still give half a unit.
TEST(PlayerMovement, OtherGameEventsLeaveTheWalkAlone) {
    GameTestWorld test;
    Rig rig(test);
    for (GameEvent other : {GameEvent::OnPauseScreenOpen, GameEvent::OnPauseScreenClose,
                            GameEvent::LightHitsGrimhalde, GameEvent::GrimhaldeScreamingStart,
                            GameEvent::GrimhaldeScreamingEnd, GameEvent::RadioLaughted}) {
        test.Publish(other);
    }
    EXPECT_TRUE(rig.movement->Enabled());
    EXPECT_TRUE(rig.walking->Enabled());
    const glm::vec3 start = rig.Position();
    test.input.SetJoystickOverride(0.0f, 1.0f);
    test.StepFor(0.5f);
    EXPECT_NEAR(rig.Position().z - start.z, 0.5f, 0.02f);
}

}  // namespace
