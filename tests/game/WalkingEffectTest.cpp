/*
 * Checks when a walking component reports movement from the joystick and what stops its animation.
 * Each test wires a joystick and an animated head through Setup, steps the world, and compares the
 * component's flag or the animator's state.
 */
#include <gtest/gtest.h>

#include "game/player/WalkingEffect.h"
#include "tests/game/GameTestWorld.h"

using namespace ProjectGrimhalde;
using GrimhaldeTest::GameTestWorld;

namespace {

struct FlagCase {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* Name;
    float H, V;
    bool Moving;
};

class WalkingFlag : public testing::TestWithParam<FlagCase> {};

TEST_P(WalkingFlag, IsTestedPerAxisWithTheBoundIncluded) {
    const FlagCase& c = GetParam();
    GameTestWorld test;
    Engine::FloatingJoystick& joystick = test.Joystick();
    Engine::GameObject& head = test.world.CreateObject("Head");
    Engine::Animator& animator = test.WalkAnimator(head);
    auto& walking = head.AddComponent<WalkingEffect>();
    walking.Setup(nullptr, &animator, &joystick);

    test.input.SetJoystickOverride(c.H, c.V);
    test.Step();

    EXPECT_EQ(walking.IsMoving(), c.Moving);
    EXPECT_EQ(animator.GetBool("_isMoving"), c.Moving);
}

// The slow diagonal tells two rules apart: its length is about 0.35, above 0.3, yet neither axis
// reaches 0.3, so the flag stays false. Negative values show that size counts, not sign.
INSTANTIATE_TEST_SUITE_P(
    Footsteps, WalkingFlag,
    testing::Values(FlagCase{"Rest", 0.0f, 0.0f, false},
                    FlagCase{"SlowDiagonalBelowTheBoundOnBothAxes", 0.25f, 0.25f, false},
                    FlagCase{"BackwardsExactlyAtTheBound", 0.0f, -0.3f, true},
                    FlagCase{"RightExactlyAtTheBound", 0.3f, 0.0f, true},
                    FlagCase{"LeftJustBelowTheBound", -0.29f, 0.0f, false},
                    FlagCase{"LeftAtTheBound", -0.3f, 0.1f, true},
                    FlagCase{"FullDiagonal", 1.0f, 1.0f, true}),
    [](const testing::TestParamInfo<FlagCase>& info) { return std::string(info.param.Name); });

TEST(WalkingEffect, CatchOrPhotoFreezesTheWalkingAnimation) {
    for (GameEvent ending : {GameEvent::PlayerCatched, GameEvent::FramedPhotoTaken}) {
        // A new world per event, since an animator already disabled by the first would hide a
        // failure of the second.
        GameTestWorld test;
        Engine::FloatingJoystick& joystick = test.Joystick();
        Engine::GameObject& head = test.world.CreateObject("Head");
        Engine::Animator& animator = test.WalkAnimator(head);
        auto& walking = head.AddComponent<WalkingEffect>();
        walking.Setup(nullptr, &animator, &joystick);
        test.Step();

        // This event comes first to show that not every event disables the animator.
        test.Publish(GameEvent::RadioLaughted);
        EXPECT_TRUE(animator.Enabled());
        test.Publish(ending);
        EXPECT_FALSE(animator.Enabled());
    }
}

}  // namespace
