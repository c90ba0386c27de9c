// Collision-begin and trigger-entry notifications delivered to components, and the frame's
// physics steps.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/EngineObject.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "tests/physics/ComponentScene.h"

namespace Engine::PhysicsTest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

/// Destroys its own object when it touches something.
class SelfDestructor final : public Component, public ICollisionListener {
    ENGINE_OBJECT(SelfDestructor, Component)
public:
    // The object asks for its own destruction while the contact is still being delivered, so the
    // code that calls listeners must cope with its receiver going away during the call.
    void OnCollisionEnter(const Collision&) override { GetWorld().Destroy(GetGameObject()); }
};

/// Throws from its handler, as faulty game code might.
class Faulty final : public Component, public ICollisionListener {
    ENGINE_OBJECT(Faulty, Component)
public:
    // If this exception escaped the frame's physics step, it would propagate out of StepFrames and
    // fail the test that adds this component.
    void OnCollisionEnter(const Collision&) override { throw NullHandleError("gone"); }
};

// Sets up a floor and a standing player whose recorder logs the names it touches, so two colliders
// exist before a test adds its own objects. Tests then add a ghost, a trigger volume or a ball,
// run frames and compare the recorded lists exactly, which makes a repeated notification fail just
// as a missing one does. A default frame is 0.02 s, so 150 frames are 3 s. The player stays put
// unless a test gives it a Walker.
class ComponentEventsTest : public ComponentSceneTest {
protected:
    ComponentEventsTest() {
        AddFloor();
        player = &AddPlayer({0.0f, StandingHeight, 0.0f});
        playerRecorder = &player->AddComponent<ContactRecorder>();
    }

    /// The ghost: a solid capsule with a rigidbody, chasing the player by position from 3 units
    /// away, floating (gravity off) a little above the floor.
    GameObject& AddGhost() {
        GameObject& ghost = world.CreateObject("Grimhalde");
        ghost.SetTag("Grimhalde");
        ghost.GetTransform().SetPosition({0.0f, 1.1f, 3.0f});
        ghost.AddComponent<CapsuleCollider>().SetRadius(0.4f);
        ghost.AddComponent<Rigidbody>().SetUseGravity(false);
        ghost.AddComponent<Chaser>().Target = &player->GetTransform();
        return ghost;
    }

    // The box reaches 1 unit from its center on each axis: a center at z = 4 covers z = 3 to 5. It
    // starts as a solid box and becomes a trigger before the first frame runs.
    GameObject& AddTriggerVolume(const char* name, glm::vec3 center) {
        GameObject& volume = AddBox(name, center, {2.0f, 2.0f, 2.0f});
        volume.GetComponent<Collider>()->SetIsTrigger(true);
        return volume;
    }

    GameObject* player = nullptr;
    ContactRecorder* playerRecorder = nullptr;
};

// With radii of 0.5 and 0.4 the two capsules start 3 - 0.9 = 2.1 units apart. After they meet,
// nearly 2 s of continued pressing must add no second entry on either side.
TEST_F(ComponentEventsTest, RigidbodyMovedIntoThePlayerReportsOneCollisionToBothObjects) {
    GameObject& ghost = AddGhost();
    auto& ghostRecorder = ghost.AddComponent<ContactRecorder>();
    StepFrames(150);  // reaches the player after about 1.1 s and keeps pressing on
    EXPECT_THAT(ghostRecorder.Collisions, ElementsAre("Player"));
    EXPECT_THAT(playerRecorder->Collisions, ElementsAre("Grimhalde"));
    // Each side's normal points from the other towards itself.
    ASSERT_EQ(ghostRecorder.Normals.size(), 1u);
    // The ghost comes from +Z, so its normal has positive z and the player's has negative z. The
    // 0.5 margin leaves room for a tilted normal, and the size check above guards the index.
    EXPECT_GT(ghostRecorder.Normals[0].z, 0.5f);
    EXPECT_LT(playerRecorder->Normals[0].z, -0.5f);
}

TEST_F(ComponentEventsTest, OnlyEnabledListenersHear) {
    GameObject& ghost = AddGhost();
    // Disabled before the first frame, so it is already off when the contact begins.
    auto& deaf = ghost.AddComponent<ContactRecorder>();
    deaf.SetEnabled(false);
    auto& listening = ghost.AddComponent<ContactRecorder>();
    ghost.AddComponent<Faulty>();  // its fault is logged and the others still hear
    StepFrames(150);
    EXPECT_THAT(deaf.Collisions, IsEmpty());
    EXPECT_THAT(listening.Collisions, ElementsAre("Player"));
}

TEST_F(ComponentEventsTest, WalkingThroughATriggerReportsOneEntry) {
    GameObject& radio = AddTriggerVolume("RadioTrigger", {0.0f, 1.0f, 4.0f});
    auto& radioRecorder = radio.AddComponent<ContactRecorder>();
    auto& walker = player->AddComponent<Walker>();
    // The small downward speed keeps the player pressed on the floor for the whole walk, which is
    // what gives the empty collision lists below their meaning.
    walker.VelocityPerSecond = {0.0f, -1.0f, 3.0f};
    StepFrames(150);  // from z = 0 to 9, through the volume from z = 3 to 5
    EXPECT_THAT(radioRecorder.Triggers, ElementsAre("Player"));
    EXPECT_THAT(playerRecorder->Triggers, ElementsAre("RadioTrigger"));
    EXPECT_THAT(radioRecorder.Collisions, IsEmpty());
    EXPECT_THAT(playerRecorder->Collisions, IsEmpty())
        << "a trigger pushes nothing, and walking on the floor is no collision";
}

TEST_F(ComponentEventsTest, DisabledTriggerReportsNothingAndReportsAgainOnceEnabled) {
    GameObject& radio = AddTriggerVolume("RadioTrigger", {0.0f, 1.0f, 0.0f});
    auto& radioRecorder = radio.AddComponent<ContactRecorder>();
    // Switched off before any frame runs, so no entry can have been reported while the box was
    // still enabled.
    radio.GetComponent<Collider>()->SetEnabled(false);
    StepFrames(20);
    EXPECT_THAT(radioRecorder.Triggers, IsEmpty()) << "the player stands inside it";

    // Switched on and off many times a second, as a pressed lock's collider is.
    for (int i = 0; i < 50; ++i) {
        // No frame runs inside the loop and each pass ends disabled, so the physics step sees only
        // the final state and the 50 brief activations must leave no entry behind.
        radio.GetComponent<Collider>()->SetEnabled(true);
        radio.GetComponent<Collider>()->SetEnabled(false);
    }
    StepFrames(5);
    EXPECT_THAT(radioRecorder.Triggers, IsEmpty());

    // The player has not moved, so an overlap that already exists when the trigger is enabled has
    // to count as an entry.
    radio.GetComponent<Collider>()->SetEnabled(true);
    StepFrames(5);
    EXPECT_THAT(radioRecorder.Triggers, ElementsAre("Player"));
}

TEST_F(ComponentEventsTest, RigidbodyEnteringATriggerIsReported) {
    GameObject& volume = AddTriggerVolume("Volume", {5.0f, 1.0f, 0.0f});
    auto& recorder = volume.AddComponent<ContactRecorder>();
    GameObject& ball = world.CreateObject("Ball");
    // At x = 5 the ball drops clear of the player. It comes to rest at y = 0.2, its own radius,
    // which is still inside the volume (y from 0 to 2), so staying there must not count as another
    // entry.
    ball.GetTransform().SetPosition({5.0f, 6.0f, 0.0f});
    ball.AddComponent<SphereCollider>().SetRadius(0.2f);
    ball.AddComponent<Rigidbody>();
    StepFrames(100);  // falls through the volume onto the floor
    EXPECT_THAT(recorder.Triggers, ElementsAre("Ball"));
    EXPECT_NEAR(ball.GetTransform().Position().y, 0.2f, 0.05f) << "its pose was written back";
}

TEST_F(ComponentEventsTest, DestroyingAnObjectMidContactCausesNoFurtherCalls) {
    GameObject& ghost = AddGhost();
    StepFrames(150);
    ASSERT_THAT(playerRecorder->Collisions, ElementsAre("Grimhalde"));
    // Counted while the ghost is still pressed against the player, so the later drop by one is the
    // ghost's body alone.
    const size_t bodies = system.GetPhysicsWorld().GetStats().Bodies;
    world.Destroy(ghost);
    StepFrames(50);
    EXPECT_EQ(system.GetPhysicsWorld().GetStats().Bodies, bodies - 1);
    EXPECT_THAT(playerRecorder->Collisions, ElementsAre("Grimhalde"));
    RaycastHit hit;
    // The ray covers z = 3 down to z = 1. A ghost still touching the player would have its front
    // near z = 1.3 and be hit, while the player's own surface at z = 0.5 is out of reach.
    EXPECT_FALSE(system.Raycast({0.0f, 1.0f, 3.0f}, {0, 0, -1}, 2.0f, hit));
}

TEST_F(ComponentEventsTest, ObjectDestroyedByItsOwnHandlerIsGoneAtTheEndOfTheFrame) {
    GameObject& ghost = AddGhost();
    ghost.AddComponent<SelfDestructor>();
    const Handle<GameObject> handle(ghost);
    StepFrames(150);
    EXPECT_TRUE(handle == nullptr);
    // The player's side must still be told of the contact, although the other object is destroyed
    // from within its handler.
    EXPECT_THAT(playerRecorder->Collisions, ElementsAre("Grimhalde"));
    EXPECT_EQ(system.ColliderCount(), 2u) << "the floor and the player";
}

TEST_F(ComponentEventsTest, NoPhysicsStepsWhileTheTimeScaleIsZero) {
    GameObject& ghost = AddGhost();
    auto& ghostRecorder = ghost.AddComponent<ContactRecorder>();
    GameObject& ball = world.CreateObject("Ball");
    ball.GetTransform().SetPosition({3.0f, 5.0f, 0.0f});
    ball.AddComponent<SphereCollider>();
    ball.AddComponent<Rigidbody>();
    world.GetClock().timeScale = 0.0f;
    StepFrames(150);
    // Exact comparison is intended: with no step and no scaled time, neither the ball nor the
    // chasing ghost may change by even a rounding error.
    EXPECT_EQ(ball.GetTransform().Position(), glm::vec3(3.0f, 5.0f, 0.0f));
    EXPECT_EQ(ghost.GetTransform().Position(), glm::vec3(0.0f, 1.1f, 3.0f));
    EXPECT_THAT(ghostRecorder.Collisions, IsEmpty());

    world.GetClock().timeScale = 1.0f;
    StepFrames(150);
    // The default sphere radius is 0.5, so a ball resting on the floor has y near 0.5. Both
    // results show that the pause held back the motion without losing it.
    EXPECT_LT(ball.GetTransform().Position().y, 1.0f);
    EXPECT_THAT(ghostRecorder.Collisions, ElementsAre("Player"));
}

}  // namespace
}  // namespace Engine::PhysicsTest
