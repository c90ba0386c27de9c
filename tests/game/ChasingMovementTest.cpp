/*
 * Checks how a chaser moves towards its target, first through the pure step function and then on a
 * physics body in a test world. ChaseRig builds target and chaser and wires them together; each
 * test then steps the world by 0.02 s and compares the body's position with speed times time.
 * Turning is checked apart from moving, since the chaser may face its target only about the
 * vertical.
 */
#include <gtest/gtest.h>

#include "engine/core/Math.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/ghost/ChasingMovement.h"
#include "tests/game/GameTestWorld.h"

using namespace ProjectGrimhalde;
using GrimhaldeTest::GameTestWorld;

namespace {

struct ChaseRig {
    ChaseRig(GameTestWorld& test, glm::vec3 ghostAt, glm::vec3 targetAt, float speed = 1.0f) {
        target = &test.world.CreateObject("Player").GetTransform();
        target->SetPosition(targetAt);
        Engine::GameObject& ghost = test.world.CreateObject("Grimhalde");
        ghost.GetTransform().SetPosition(ghostAt);
        ghost.AddComponent<Engine::SphereCollider>();
        body = &ghost.AddComponent<Engine::Rigidbody>();
        // With gravity on, the body would also fall, and the exact positions expected below would
        // not hold.
        body->SetUseGravity(false);
        chasing = &ghost.AddComponent<ChasingMovement>();
        chasing->Setup(&ghost.GetTransform(), body, target, speed);
        transform = &ghost.GetTransform();
    }
    Engine::Transform* target = nullptr;
    Engine::Transform* transform = nullptr;
    Engine::Rigidbody* body = nullptr;
    ChasingMovement* chasing = nullptr;
};

struct StepCase {
    const char* Name;
    glm::vec3 From, To;
    float MaxDistance;
    glm::vec3 Expected;
};

class ChaseStep : public testing::TestWithParam<StepCase> {};

TEST_P(ChaseStep, MovesStraightAndNeverOvershoots) {
    const StepCase& c = GetParam();
    // FarAway: the distance from the origin to (3, 0, 4) is 5, so a step of 0.5 covers a tenth of
    // it and gives (0.3, 0, 0.4). AlreadyThere has distance 0, where dividing by the length would
    // give NaN and fail each comparison.
    const glm::vec3 result = ChasingMovement::StepTowards(c.From, c.To, c.MaxDistance);
    EXPECT_NEAR(result.x, c.Expected.x, 1e-5f);
    EXPECT_NEAR(result.y, c.Expected.y, 1e-5f);
    EXPECT_NEAR(result.z, c.Expected.z, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(
    Chasing, ChaseStep,
    testing::Values(StepCase{"AlreadyThere", {1, 2, 3}, {1, 2, 3}, 0.02f, {1, 2, 3}},
                    StepCase{"CloserThanAStep", {0, 0, 0}, {0, 0, 0.01f}, 0.02f, {0, 0, 0.01f}},
                    StepCase{"ExactlyAStepAway", {0, 0, 0}, {0.02f, 0, 0}, 0.02f, {0.02f, 0, 0}},
                    StepCase{"FarAway", {0, 0, 0}, {3, 0, 4}, 0.5f, {0.3f, 0, 0.4f}},
                    StepCase{"ClosesHeightToo", {0, 0, 0}, {0, 4, 3}, 1.0f, {0, 0.8f, 0.6f}}),
    [](const testing::TestParamInfo<StepCase>& info) { return std::string(info.param.Name); });

TEST(ChasingMovement, LandsExactlyOnATargetCloserThanOneStep) {
    GameTestWorld test;
    ChaseRig rig(test, {0.0f, 1.0f, 0.0f}, {0.0f, 1.0f, 0.01f});
    test.Step(0.02f);
    // One step at speed 1 could cover 0.02 but the target is 0.01 away. The comparison is exact,
    // so the body must be put on the target itself and not just close to it.
    EXPECT_EQ(rig.body->Position(), glm::vec3(0.0f, 1.0f, 0.01f));
}

TEST(ChasingMovement, GlidesAtItsSpeedPerPhysicsStep) {
    GameTestWorld test;
    ChaseRig rig(test, {0.0f, 1.0f, 0.0f}, {0.0f, 1.0f, 10.0f}, 1.5f);
    for (int i = 0; i < 50; ++i) {
        test.Step(0.02f);
    }
    // 50 steps of 0.02 s make 1 s, so a speed of 1.5 carries the body 1.5 units.
    EXPECT_NEAR(rig.body->Position().z, 1.5f, 1e-3f);
    EXPECT_NEAR(rig.body->Position().x, 0.0f, 1e-5f);
}

TEST(ChasingMovement, ATargetAboveIsReachedWithoutTiltingTheChaser) {
    GameTestWorld test;
    ChaseRig rig(test, {0.0f, 0.0f, 0.0f}, {2.0f, 1.0f, 2.0f});
    for (int i = 0; i < 10; ++i) {
        test.Step(0.02f);
        const glm::vec3 angles = rig.transform->EulerAngles();
        // Euler angles can read just under 360 for a tiny negative tilt, so they are wrapped
        // before being compared with 0.
        EXPECT_NEAR(Engine::Math::WrapAngle(angles.x), 0.0f, 1e-3f);
        EXPECT_NEAR(Engine::Math::WrapAngle(angles.z), 0.0f, 1e-3f);
        EXPECT_NEAR(angles.y, 45.0f, 0.05f) << "faces the target about the vertical only";
    }
    EXPECT_GT(rig.body->Position().y, 0.05f) << "the height difference closes too";
    const glm::vec3 d = glm::normalize(glm::vec3(2.0f, 1.0f, 2.0f));
    // Ten steps at speed 1 cover 0.2 along the straight line to the target. Its height share is a
    // third, about 0.067, which is above the 0.05 asked for.
    EXPECT_NEAR(glm::length(rig.body->Position() - d * 0.2f), 0.0f, 1e-3f);
}

TEST(ChasingMovement, StandsStillWhilePausedOrDisabled) {
    GameTestWorld test;
    ChaseRig rig(test, {0.0f, 1.0f, 0.0f}, {0.0f, 1.0f, 10.0f});
    Engine::Time::SetTimeScale(0.0f);
    test.StepFor(0.5f);
    // The time scale is static, so it is restored before anything else runs; the second half must
    // be held still by the disabled component alone.
    Engine::Time::SetTimeScale(1.0f);
    EXPECT_EQ(rig.body->Position(), glm::vec3(0.0f, 1.0f, 0.0f));
    rig.chasing->SetEnabled(false);
    test.StepFor(0.5f);
    EXPECT_EQ(rig.body->Position(), glm::vec3(0.0f, 1.0f, 0.0f));
}

TEST(ChasingMovement, MoveStepsWithoutTurning) {
    GameTestWorld test;
    ChaseRig rig(test, {0.0f, 1.0f, 0.0f}, {5.0f, 1.0f, 0.0f});
    rig.chasing->SetEnabled(false);
    // Called directly, with the component disabled, so nothing else moves or turns the body. One
    // call covers speed 1 times 0.02 s. The target lies along +X, so facing it would show up as a
    // yaw of 90 degrees.
    rig.chasing->Move();
    EXPECT_NEAR(rig.body->Position().x, 0.02f, 1e-5f);
    EXPECT_NEAR(rig.transform->EulerAngles().y, 0.0f, 1e-4f);
}

}  // namespace
