// The character controller component walking through small scenes, one Move per frame.

#include <gtest/gtest.h>

#include "tests/physics/ComponentScene.h"

namespace Engine::PhysicsTest {
namespace {

class ComponentCharacterTest : public ComponentSceneTest {
protected:
    ComponentCharacterTest() {
        AddFloor();
        GameObject& player = AddPlayer({0.0f, StandingHeight, 0.0f});
        controller = player.GetComponent<CharacterController>();
        walker = &player.AddComponent<Walker>();
    }

    glm::vec3 PlayerPosition() const { return controller->GetTransform().Position(); }

    CharacterController* controller = nullptr;
    Walker* walker = nullptr;
};

TEST_F(ComponentCharacterTest, StopsAtAWallAndSlidesAlongIt) {
    // A wall across +Z whose face is at z = 2; the player walks into it at 45 degrees.
    AddBox("Wall", {0.0f, 1.5f, 2.5f}, {40.0f, 3.0f, 1.0f});
    walker->VelocityPerSecond = {2.0f, -1.0f, 2.0f};
    StepFrames(100);
    const glm::vec3 position = PlayerPosition();
    EXPECT_NEAR(position.z, 2.0f - 0.5f - SkinWidth, 0.03f) << "stopped at the wall";
    EXPECT_GT(position.x, 3.5f) << "slid along it";
    EXPECT_NEAR(position.y, StandingHeight, 0.03f);
    EXPECT_TRUE(HasFlags(controller->Flags(), CollisionFlags::Sides));
    EXPECT_TRUE(controller->IsGrounded());
}

TEST_F(ComponentCharacterTest, ClimbsAStepOfTwentyCentimetres) {
    AddBox("Step", {0.0f, 0.1f, 3.0f}, {4.0f, 0.2f, 2.0f});  // top at 0.2, from z = 2 to 4
    walker->VelocityPerSecond = {0.0f, -1.0f, 2.0f};
    StepFrames(75);  // 3 units forward: the centre ends over the step
    EXPECT_NEAR(PlayerPosition().y, StandingHeight + 0.2f, 0.03f);
    EXPECT_GT(PlayerPosition().z, 2.5f);
    EXPECT_TRUE(controller->IsGrounded());
}

TEST_F(ComponentCharacterTest, StaysOnTheFloorUnderAConstantDownwardPull) {
    walker->VelocityPerSecond = {0.0f, -10.0f, 0.0f};
    for (int second = 0; second < 5; ++second) {
        StepFrames(50);
        EXPECT_NEAR(PlayerPosition().y, StandingHeight, 0.02f) << "after " << second + 1 << " s";
        EXPECT_TRUE(controller->IsGrounded());
        EXPECT_TRUE(HasFlags(controller->Flags(), CollisionFlags::Below));
    }
}

TEST_F(ComponentCharacterTest, DoesNotFallThroughAThinFloorAtAQuarterSecondFrame) {
    // A thin upper floor at y = 3 and a fast fall: each frame moves 5 units down at once.
    AddBox("Landing", {0.0f, 2.95f, 0.0f}, {10.0f, 0.1f, 10.0f});
    controller->GetTransform().SetPosition({0.0f, 5.0f, 0.0f});
    walker->VelocityPerSecond = {0.0f, -20.0f, 0.0f};
    StepFrames(8, 0.25f);
    EXPECT_NEAR(PlayerPosition().y, 3.0f + StandingHeight, 0.03f);
    EXPECT_TRUE(controller->IsGrounded());
}

TEST_F(ComponentCharacterTest, FollowsItsTransformWhenCodePlacesIt) {
    AddBox("Wall", {5.0f, 1.5f, 0.0f}, {1.0f, 3.0f, 10.0f});  // face at x = 4.5
    controller->GetTransform().SetPosition({3.0f, StandingHeight, 0.0f});
    walker->VelocityPerSecond = {5.0f, 0.0f, 0.0f};
    StepFrames(25);
    EXPECT_NEAR(PlayerPosition().x, 4.5f - 0.5f - SkinWidth, 0.03f);
}

TEST_F(ComponentCharacterTest, DisabledControllerDoesNotMove) {
    controller->SetEnabled(false);
    EXPECT_EQ(controller->Move({1.0f, 0.0f, 0.0f}), CollisionFlags::None);
    EXPECT_EQ(PlayerPosition(), glm::vec3(0.0f, StandingHeight, 0.0f));
}

}  // namespace
}  // namespace Engine::PhysicsTest
