/*
 * Drives `PhysicsWorld` directly, with no components on top, to check that bodies leave nothing
 * behind when toggled or destroyed and that motion, flags and offsets behave. The lifecycle tests
 * take the world's counts, churn bodies between steps and compare the counts again. The motion
 * tests advance in fixed steps of 0.02 s, so 50 steps are one second.
 */
#include <gtest/gtest.h>

#include "engine/physics/PhysicsWorld.h"
#include "tests/physics/PhysicsTestScene.h"

namespace Engine {
namespace {

using PhysicsTest::AddBox;
using PhysicsTest::AddCharacter;
using PhysicsTest::AddFloor;

constexpr float FixedStep = 0.02f;

// Compares counts of live things only, which must return to the same values once the same bodies
// are in place again.
bool SameCounts(const PhysicsWorldStats& a, const PhysicsWorldStats& b) {
    return a.Bodies == b.Bodies && a.WorldObjects == b.WorldObjects &&
           a.BroadphasePairs == b.BroadphasePairs && a.Manifolds == b.Manifolds &&
           a.TrackedContacts == b.TrackedContacts;
}

TEST(BodyLifecycle, TogglingBodiesTenThousandTimesLeavesNothingBehind) {
    PhysicsWorld world;
    AddFloor(world);
    BodyDesc crate;
    crate.Shape = ColliderShape::MakeBox({0.25f, 0.25f, 0.25f});
    crate.Kind = BodyKind::Dynamic;
    crate.Position = {0.0f, 0.25f, 0.0f};
    const BodyId dynamicBody = world.CreateBody(crate);
    BodyDesc zone;
    zone.Shape = ColliderShape::MakeBox({2.0f, 2.0f, 2.0f});
    zone.IsTrigger = true;
    const BodyId trigger = world.CreateBody(zone);
    const BodyId character = AddCharacter(world, {2.0f, 1.05f, 0.0f});
    // Lets contacts form first, so that the baseline counts a settled scene.
    for (int i = 0; i < 10; ++i) {
        world.Step(FixedStep);
    }
    world.DrainCollisionBegins();
    world.DrainTriggerEnters();
    const PhysicsWorldStats before = world.GetStats();
    // The floor, the crate, the trigger and the character.
    ASSERT_EQ(before.Bodies, 4u);
    ASSERT_EQ(before.WorldObjects, 4u);

    const BodyId toggled[] = {dynamicBody, trigger, character};
    for (int i = 0; i < 10000; ++i) {
        const BodyId body = toggled[i % 3];
        world.SetEnabled(body, false);
        // 100 leaves 1 when divided by 3, so these steps take the three bodies in turn: i = 0,
        // 100, 200 hit the crate, the trigger and the character.
        if (i % 100 == 0) {
            world.Step(FixedStep);  // disabled through a step, so its contacts really end
        }
        world.SetEnabled(body, true);
        if (i % 7 == 0) {
            world.Step(FixedStep);
        }
    }
    // The last toggle, i = 9999, gets no step inside the loop, so its contacts have to form again
    // here before counting.
    world.Step(FixedStep);
    world.Step(FixedStep);

    EXPECT_TRUE(SameCounts(world.GetStats(), before));
    EXPECT_EQ(world.GetStats().Bodies, 4u);
}

TEST(BodyLifecycle, CreatingAndDestroyingReusesSlotsWithFreshIds) {
    PhysicsWorld world;
    AddFloor(world);
    const PhysicsWorldStats before = world.GetStats();
    BodyId last;
    for (int i = 0; i < 1000; ++i) {
        const BodyId id = AddBox(world, {0.0f, 0.2f, 0.0f}, {0.2f, 0.2f, 0.2f}, BodyKind::Dynamic);
        // Catches an id handed out twice in a row; the first round compares with a default id,
        // which names no body.
        ASSERT_NE(id, last);
        world.Step(FixedStep);
        world.DestroyBody(id);
        EXPECT_FALSE(world.IsAlive(id));
        last = id;
    }
    // One step without the last box, so that its pairs and contacts are gone before the count.
    world.Step(FixedStep);
    world.DrainCollisionBegins();
    EXPECT_TRUE(SameCounts(world.GetStats(), before));
}

TEST(BodyLifecycle, StaleIdsAreRefusedWithoutHarm) {
    PhysicsWorld world;
    const BodyId id = AddBox(world, {0.0f, 0.0f, 0.0f}, {0.5f, 0.5f, 0.5f});
    world.DestroyBody(id);
    const BodyId reused = AddBox(world, {0.0f, 0.0f, 3.0f}, {0.5f, 0.5f, 0.5f});
    // The slot is the same, so only the rest of the id tells the old body from the new one.
    EXPECT_EQ(reused.Index, id.Index);
    // Both calls use the old id. If only the index were checked, they would move and then destroy
    // the new body.
    world.SetPose(id, {10.0f, 0.0f, 0.0f}, glm::quat(1, 0, 0, 0));
    world.DestroyBody(id);
    EXPECT_TRUE(world.IsAlive(reused));
    EXPECT_FLOAT_EQ(world.GetPosition(reused).z, 3.0f);
    EXPECT_FALSE(world.IsAlive(BodyId{}));
}

TEST(DynamicBody, FallsUnderGravityAndRestsOnTheFloor) {
    PhysicsWorld world;
    AddFloor(world);
    BodyDesc desc;
    desc.Shape = ColliderShape::MakeSphere(0.5f);
    desc.Kind = BodyKind::Dynamic;
    desc.Position = {0.0f, 3.0f, 0.0f};
    const BodyId ball = world.CreateBody(desc);

    world.Step(FixedStep);
    // One step of gravity: -9.81 * 0.02 = -0.196 m/s.
    EXPECT_NEAR(world.GetLinearVelocity(ball).y, -9.81f * FixedStep, 1e-3f);
    // 200 steps are 4 s; the 2.5 m fall takes about 0.7 s, which leaves the rest for settling at
    // the ball's radius.
    for (int i = 0; i < 200; ++i) {
        world.Step(FixedStep);
    }
    EXPECT_NEAR(world.GetPosition(ball).y, 0.5f, 0.02f);
}

TEST(DynamicBody, FollowsItsGravityAndKinematicFlags) {
    PhysicsWorld world;
    BodyDesc desc;
    desc.Shape = ColliderShape::MakeBox({0.5f, 0.5f, 0.5f});
    desc.Kind = BodyKind::Dynamic;
    desc.UseGravity = false;
    const BodyId body = world.CreateBody(desc);
    world.SetLinearVelocity(body, {1.0f, 0.0f, 0.0f});
    for (int i = 0; i < 50; ++i) {
        world.Step(FixedStep);
    }
    // 1 m/s for one second, with no gravity and no drag on the way.
    EXPECT_NEAR(world.GetPosition(body).x, 1.0f, 1e-3f);
    EXPECT_NEAR(world.GetPosition(body).y, 0.0f, 1e-4f);

    world.SetKinematic(body, true);
    // Gravity is switched on while the body is kinematic: it must not move yet, but the flag has
    // to be remembered.
    world.SetUseGravity(body, true);
    for (int i = 0; i < 50; ++i) {
        world.Step(FixedStep);
    }
    EXPECT_NEAR(world.GetPosition(body).y, 0.0f, 1e-4f);

    world.SetKinematic(body, false);
    for (int i = 0; i < 50; ++i) {
        world.Step(FixedStep);
    }
    // A free fall of one second covers about 4.9 m, so the limit of 1 m leaves ample room.
    EXPECT_LT(world.GetPosition(body).y, -1.0f);
}

TEST(DynamicBody, PoseAppliesTheCenterOffset) {
    PhysicsWorld world;
    BodyDesc desc;
    desc.Shape = ColliderShape::MakeBox({0.5f, 0.5f, 0.5f});
    desc.Position = {0.0f, 0.0f, 0.0f};
    desc.CenterOffset = {0.0f, 0.0f, 2.0f};
    const BodyId body = world.CreateBody(desc);
    // The shape sits 2 m ahead of its owner: the ray meets its near face at 1.5.
    const auto hit = world.Raycast({0, 0, 0}, {0, 0, 1}, 5.0f);
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->Distance, 1.5f, 1e-3f);
    // The position reported is the owner's, without the offset of the shape.
    EXPECT_NEAR(world.GetPosition(body).z, 0.0f, 1e-5f);

    // Turned half round, the shape is behind its owner.
    world.SetPose(body, {0, 0, 0}, glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0)));
    // Half a turn about y takes the offset (0, 0, 2) to (0, 0, -2). The ray sees the new pose
    // without a step in between.
    EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, 0, 1}, 5.0f).has_value());
    EXPECT_TRUE(world.Raycast({0, 0, 0}, {0, 0, -1}, 5.0f).has_value());
}

}  // namespace
}  // namespace Engine
