// Rays and overlap spheres through the Physics facade on scenes of collider components.

#include <algorithm>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "tests/physics/ComponentScene.h"

namespace Engine::PhysicsTest {
namespace {

using ::testing::UnorderedElementsAre;

// The boxes these tests add are sized by full edge lengths, so a unit box reaches 0.5 from its
// centre.
class ComponentQueryTest : public ComponentSceneTest {
protected:
    /// A unit box whose near face is `distance` units ahead of the origin along +Z.
    GameObject& AddTarget(float distance, int layer = Layers::Default) {
        // The centre lies half an edge behind the near face: a distance of 2 puts it at z = 2.5.
        return AddBox("Target", {0.0f, 0.0f, distance + 0.5f}, glm::vec3(1.0f), layer);
    }

    // Passes no layer mask, so the default one applies, which leaves out the ignore-raycast layer.
    bool CastForward(float length, RaycastHit& hit) {
        return Physics::Raycast(glm::vec3(0.0f), {0.0f, 0.0f, 1.0f}, length, hit);
    }

    // Keeps the order of the colliders, so callers must compare without relying on it.
    static std::vector<std::string> Names(const std::vector<Collider*>& colliders) {
        std::vector<std::string> names;
        for (const Collider* collider : colliders) {
            names.push_back(collider->Name());
        }
        return names;
    }
};

// `targetDistance` is measured to the box's near face, not its centre, so it can be compared with
// the ray length directly.
struct RayCase {
    float targetDistance;
    float rayLength;
    bool hits;
};

// WithParamInterface adds the parameter to a fixture that already derives from testing::Test;
// TestWithParam would bring in a second Test base.
class ComponentRayLengthTest : public ComponentQueryTest,
                               public ::testing::WithParamInterface<RayCase> {};

TEST_P(ComponentRayLengthTest, ReportsTheNearestHitWithinTheRayLength) {
    const RayCase c = GetParam();
    GameObject& target = AddTarget(c.targetDistance);
    StepFrames(1);
    RaycastHit hit;
    // A mismatch ends the test here, so the checks below read `hit` only after a real hit.
    ASSERT_EQ(CastForward(c.rayLength, hit), c.hits);
    if (c.hits) {
        EXPECT_NEAR(hit.Distance, c.targetDistance, 1e-3f);
        EXPECT_EQ(hit.GetGameObject(), &target);
        EXPECT_EQ(hit.GetTransform(), &target.GetTransform());
        EXPECT_EQ(hit.Collider.Get(), target.GetComponent<Collider>());
        // The ray starts at the origin along a unit +Z, so the point's z equals the distance.
        EXPECT_NEAR(hit.Point.z, c.targetDistance, 1e-3f);
        EXPECT_NEAR(hit.Normal.z, -1.0f, 1e-3f);
    }
}

// The box at 2.0 is missed with 1.75 and hit with 10, which shows that the length alone causes the
// miss.
INSTANTIATE_TEST_SUITE_P(Cases, ComponentRayLengthTest,
                         ::testing::Values(RayCase{2.0f, 1.75f, false},  // the default length
                                           RayCase{1.5f, 1.75f, true}, RayCase{1.7f, 1.75f, true},
                                           RayCase{2.0f, 10.0f, true}));

TEST_F(ComponentQueryTest, ColliderOutOfReachOfRaysIsNeverReported) {
    struct Case {
        const char* what;
        void (*make)(GameObject& target);
    };
    const Case cases[] = {
        {"ignore-ray-cast layer", [](GameObject& t) { t.SetLayer(Layers::IgnoreRaycast); }},
        {"disabled collider", [](GameObject& t) { t.GetComponent<Collider>()->SetEnabled(false); }},
        {"deactivated object", [](GameObject& t) { t.SetActive(false); }},
    };
    for (const Case& c : cases) {
        GameObject& target = AddTarget(1.0f);
        // The box is stepped once unchanged, so each case alters a collider that has already been
        // through a physics step.
        StepFrames(1);
        c.make(target);
        StepFrames(1);
        RaycastHit hit;
        EXPECT_FALSE(CastForward(5.0f, hit)) << c.what;
        // The next case puts its box in the same place, so this one has to be gone or it could be
        // hit instead.
        world.Destroy(target);
        StepFrames(1);
    }
}

TEST_F(ComponentQueryTest, IgnoreRaycastLayerIsFoundWithAnExplicitMask) {
    AddTarget(1.0f, Layers::IgnoreRaycast);
    StepFrames(1);
    RaycastHit hit;
    EXPECT_FALSE(CastForward(5.0f, hit));
    // Same ray and same scene as the miss above; only the mask differs.
    EXPECT_TRUE(Physics::Raycast(glm::vec3(0.0f), {0, 0, 1}, 5.0f, hit, Physics::AllLayers));
}

TEST_F(ComponentQueryTest, ReEnabledColliderIsHitAgainAtItsNewPlace) {
    GameObject& target = AddTarget(1.0f);
    StepFrames(1);
    target.GetComponent<Collider>()->SetEnabled(false);
    target.GetTransform().SetPosition({0.0f, 0.0f, 3.5f});
    // No frame runs between this and the cast, so enabling must itself bring the new position
    // over: 3.5 - 0.5 = 3.0, where the old place would give 1.0.
    target.GetComponent<Collider>()->SetEnabled(true);
    RaycastHit hit;
    ASSERT_TRUE(CastForward(10.0f, hit));
    EXPECT_NEAR(hit.Distance, 3.0f, 1e-3f);
}

TEST_F(ComponentQueryTest, ColliderMovedByItsTransformIsFoundAtItsNewPlaceAfterAStep) {
    // A door panel on a hinge, swung open by turning the hinge, as the door animation does.
    GameObject& hinge = world.CreateObject("Hinge");
    hinge.GetTransform().SetPosition({0.5f, 0.0f, 2.0f});
    GameObject& panel = world.CreateObject("Panel", &hinge.GetTransform());
    // The panel's centre lands at x = 0.5 - 0.5 = 0, z = 2, and half its 0.1 thickness puts the
    // near face at 1.95.
    panel.GetTransform().SetLocalPosition({-0.5f, 0.0f, 0.0f});
    panel.AddComponent<BoxCollider>().SetSize({1.0f, 2.0f, 0.1f});
    StepFrames(1);
    RaycastHit hit;
    ASSERT_TRUE(CastForward(5.0f, hit));
    EXPECT_NEAR(hit.Distance, 1.95f, 1e-3f);

    // Only the parent is turned. The panel's local offset (-0.5, 0, 0) becomes (0, 0, 0.5), so its
    // centre moves to (0.5, 0, 2.5).
    hinge.GetTransform().SetEulerAngles({0.0f, 90.0f, 0.0f});
    StepFrames(1);
    EXPECT_FALSE(CastForward(5.0f, hit)) << "the doorway is open";
    // Turned right about its hinge, the panel now runs from the hinge along +Z, 0.45..0.55 in X.
    ASSERT_TRUE(Physics::Raycast({-2.0f, 0.0f, 2.5f}, {1, 0, 0}, 5.0f, hit));
    EXPECT_EQ(hit.GetGameObject(), &panel);
    EXPECT_NEAR(hit.Distance, 2.45f, 1e-3f);
}

TEST_F(ComponentQueryTest, ColliderFollowsEveryAncestorAndIsLeftAloneWhenNothingMoves) {
    // A drawer's front inside a cabinet inside a room; the room is moved, then the cabinet.
    GameObject& room = world.CreateObject("Room");
    GameObject& cabinet = world.CreateObject("Cabinet", &room.GetTransform());
    GameObject& front = world.CreateObject("Front", &cabinet.GetTransform());
    cabinet.GetTransform().SetLocalPosition({0.0f, 0.0f, 2.0f});
    // The front sits at its cabinet's origin, so its near face is at room z + cabinet z - 0.1,
    // here 0 + 2 - 0.1 = 1.9.
    front.AddComponent<BoxCollider>().SetSize({1.0f, 1.0f, 0.2f});
    StepFrames(1);
    RaycastHit hit;
    ASSERT_TRUE(CastForward(10.0f, hit));
    EXPECT_NEAR(hit.Distance, 1.9f, 1e-3f);

    room.GetTransform().SetPosition({0.0f, 0.0f, 1.0f});
    StepFrames(1);
    ASSERT_TRUE(CastForward(10.0f, hit));
    EXPECT_NEAR(hit.Distance, 2.9f, 1e-3f);

    cabinet.GetTransform().SetLocalPosition({0.0f, 0.0f, 4.0f});
    // The frames after the first find nothing moved and must leave the collider where it is: 1 + 4
    // - 0.1 = 4.9.
    StepFrames(3);
    ASSERT_TRUE(CastForward(10.0f, hit));
    EXPECT_NEAR(hit.Distance, 4.9f, 1e-3f);

    // Out from under the room, keeping its local place: now 4 m ahead instead of 5.
    cabinet.GetTransform().SetParent(nullptr, false);
    StepFrames(1);
    ASSERT_TRUE(CastForward(10.0f, hit));
    EXPECT_NEAR(hit.Distance, 3.9f, 1e-3f);
}

TEST_F(ComponentQueryTest, ObjectScaleScalesTheShape) {
    GameObject& target = AddTarget(2.0f);
    // Scaling works about the object's centre, so the near face comes forward from 2.0 to 1.5.
    target.GetTransform().SetLocalScale(glm::vec3(2.0f));
    StepFrames(1);
    RaycastHit hit;
    ASSERT_TRUE(CastForward(5.0f, hit));
    EXPECT_NEAR(hit.Distance, 1.5f, 1e-3f) << "a box of size 2 around z = 2.5";
}

TEST_F(ComponentQueryTest, TriggersAreHitUnlessQueriesAreToldToSkipThem) {
    GameObject& volume = AddTarget(1.0f);
    volume.GetComponent<Collider>()->SetIsTrigger(true);
    // The wall stands behind the trigger, so the nearest hit tells whether the trigger was
    // skipped.
    AddTarget(3.0f).SetName("Wall");
    StepFrames(1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::QueriesHitTriggers()) << "the default";
    ASSERT_TRUE(CastForward(10.0f, hit));
    EXPECT_EQ(hit.GetGameObject(), &volume);

    Physics::SetQueriesHitTriggers(false);
    const bool found = CastForward(10.0f, hit);
    const std::vector<Collider*> overlapping = Physics::OverlapSphere({0, 0, 1.5f}, 0.2f);
    // The setting is changed through static calls and is not tied to this fixture's world, so it
    // is put back before a failing ASSERT can leave the test.
    Physics::SetQueriesHitTriggers(true);
    ASSERT_TRUE(found);
    EXPECT_EQ(hit.GetGameObject()->Name(), "Wall");
    EXPECT_TRUE(overlapping.empty());
}

TEST_F(ComponentQueryTest, OverlapSphereFindsExactlyTheCollidersItTouches) {
    // Around a sphere of radius 1 at the origin.
    AddBox("Touching", {1.4f, 0.0f, 0.0f}, glm::vec3(1.0f));     // near face at 0.9
    AddBox("Apart", {1.6f, 0.0f, 0.0f}, glm::vec3(1.0f));        // near face at 1.1
    // The box's nearest edge is at (0.65, 0.65), and 0.65 * sqrt(2) is about 0.92.
    AddBox("Corner", {1.15f, 1.15f, 0.0f}, glm::vec3(1.0f));     // nearest edge 0.92 away
    // The edge at (0.8, 0.8) lies within the sphere's bounding box but outside the sphere, so a
    // test of bounds alone would wrongly find it.
    AddBox("CornerApart", {1.3f, 1.3f, 0.0f}, glm::vec3(1.0f));  // 1.13 away
    AddBox("Inside", {0.0f, 0.0f, 0.0f}, glm::vec3(0.2f));
    AddBox("Hidden", {0.0f, 0.0f, -1.0f}, glm::vec3(1.0f), Layers::IgnoreRaycast);
    GameObject& sphere = world.CreateObject("Ball");
    sphere.GetTransform().SetPosition({0.0f, -1.5f, 0.0f});
    sphere.AddComponent<SphereCollider>().SetRadius(0.6f);  // reaches up to -0.9
    // Its near face at x = -0.7 is well within the radius; only being disabled keeps it out of
    // both lists.
    AddBox("Off", {-1.2f, 0.0f, 0.0f}, glm::vec3(1.0f)).GetComponent<Collider>()->SetEnabled(false);
    StepFrames(1);

    // The matcher also fails on extra or repeated names, so each collider must be reported exactly
    // once.
    EXPECT_THAT(Names(Physics::OverlapSphere(glm::vec3(0.0f), 1.0f)),
                UnorderedElementsAre("Touching", "Corner", "Inside", "Ball"));
    EXPECT_THAT(Names(Physics::OverlapSphere(glm::vec3(0.0f), 1.0f, Physics::AllLayers)),
                UnorderedElementsAre("Touching", "Corner", "Inside", "Ball", "Hidden"));
}

}  // namespace
}  // namespace Engine::PhysicsTest
