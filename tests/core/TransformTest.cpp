/*
 * Checks the transform hierarchy and the rotation helpers beneath it, with +Z as forward, +Y as up
 * and angles in degrees. The first tests compare poses with hand-worked values within a tolerance.
 * The parameterised test then makes one change somewhere in a grandparent, parent and child chain,
 * and requires the child's pose stamp to move and its world matrix to equal exactly one rebuilt
 * from local values. The last tests cover the stamp's limits: it moves on reparenting even if the
 * world pose stays, and ignores changes outside the transform's own chain.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "engine/core/Math.h"
#include "engine/core/World.h"

using namespace Engine;

namespace {

// Callers pass a looser 1e-3 for most angles, since a trip through a quaternion and back to
// degrees loses more precision than a position does.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class TransformTest : public ::testing::Test {
protected:
    void SetUp() override { world.CreateScene("Test"); }
    World world;
};

}  // namespace

TEST_F(TransformTest, AxesFollowEulerAnglesPositivePitchLooksDownPositiveYawTurnsRight) {
    Transform& t = world.CreateObject("T").GetTransform();
    ExpectNear(t.Forward(), {0, 0, 1});
    t.SetEulerAngles({0, 90, 0});
    // A yaw of 90 carries forward from +Z to +X, and right from +X to -Z.
    ExpectNear(t.Forward(), {1, 0, 0});
    ExpectNear(t.Right(), {0, 0, -1});
    t.SetEulerAngles({30, 0, 0});
    EXPECT_LT(t.Forward().y, 0.0f);
    ExpectNear(t.EulerAngles(), {30, 0, 0});
    t.SetEulerAngles({-45, 270, 10});
    // Angles are read back as positive values: a pitch of -45 returns as -45 + 360 = 315.
    ExpectNear(t.EulerAngles(), {315, 270, 10}, 1e-3f);
}

TEST_F(TransformTest, SetParentKeepsTheWorldPoseOrTheLocalValues) {
    Transform& parent = world.CreateObject("P").GetTransform();
    parent.SetPosition({10, 0, 0});
    parent.SetEulerAngles({0, 90, 0});
    Transform& kept = world.CreateObject("Kept").GetTransform();
    kept.SetPosition({1, 2, 3});
    // With true the local values are recomputed so that the world pose stays; with false, further
    // down, the local values stay and the world pose follows the new parent.
    kept.SetParent(&parent, true);
    ExpectNear(kept.Position(), {1, 2, 3});
    ExpectNear(kept.EulerAngles(), {0, 0, 0}, 1e-3f);

    Transform& local = world.CreateObject("Local").GetTransform();
    local.SetLocalPosition({0, 0, 2});
    local.SetParent(&parent, false);
    ExpectNear(local.LocalPosition(), {0, 0, 2});
    // The parent's yaw of 90 turns the local offset (0, 0, 2) into (2, 0, 0), and its position
    // adds 10 on x, giving 12.
    ExpectNear(local.Position(), {12, 0, 0});
    // A direction takes the parent's rotation but not its position, so the result is (1, 0, 0) and
    // not (11, 0, 0).
    ExpectNear(parent.TransformDirection({0, 0, 1}), {1, 0, 0});
}

TEST_F(TransformTest, RotateAboutLocalAxes) {
    Transform& t = world.CreateObject("T").GetTransform();
    t.SetEulerAngles({0, 90, 0});
    // A zero rotation must change nothing; any drift from it would show in the angles checked
    // below.
    t.Rotate({0, 0, 0});
    t.Rotate({20, 0, 0}, Space::Self);  // pitch about its own right axis (world -Z)
    ExpectNear(t.EulerAngles(), {20, 90, 0}, 1e-3f);
}

TEST_F(TransformTest, LookingAtItsOwnPositionKeepsTheRotation) {
    Transform& t = world.CreateObject("Chaser").GetTransform();
    t.SetPosition({2, 0, 3});
    t.SetEulerAngles({0, 90, 0});
    // The direction to its own position has zero length and cannot be normalised, so the old
    // rotation has to be kept instead of turning into NaN.
    t.LookAt({2, 0, 3});
    ExpectNear(t.EulerAngles(), {0, 90, 0}, 1e-3f);
    t.LookAt({2, 0, 5});
    ExpectNear(t.Forward(), {0, 0, 1});

    // The same rule one level down: a zero direction returns the given rotation. The second
    // direction has length 2, so callers need not normalise it.
    const glm::quat yawed = Math::EulerToQuat({0, 90, 0});
    ExpectNear(Math::TurnToward(yawed, {0, 0, 0}) * Math::Forward, {1, 0, 0});
    ExpectNear(Math::TurnToward(yawed, {0, 0, -2}) * Math::Forward, {0, 0, -1});
}

TEST(MathTest, LookRotationSlerpAndMoveTowards) {
    const glm::quat look = Math::LookRotation({1, 0, 0});
    ExpectNear(look * Math::Forward, {1, 0, 0});
    ExpectNear(look * Math::Up, {0, 1, 0});
    // Straight up is parallel to the usual up vector, so the cross product that gives the right
    // axis would be zero. Only forward is checked, since the roll is left open here.
    ExpectNear(Math::LookRotation({0, 1, 0}) * Math::Forward, {0, 1, 0});

    // The glm constructor takes w first, so this is the identity rotation.
    const glm::quat a(1, 0, 0, 0);
    const glm::quat b = Math::EulerToQuat({0, 90, 0});
    // The fraction is clamped to 0..1: 2 gives the end rotation and -1 the start. Halfway between
    // yaw 0 and yaw 90 is yaw 45, whose forward is (1, 0, 1) normalised.
    ExpectNear(Math::Slerp(a, b, 2.0f) * Math::Forward, b * Math::Forward);
    ExpectNear(Math::Slerp(a, b, -1.0f) * Math::Forward, Math::Forward);
    ExpectNear(Math::Slerp(a, b, 0.5f) * Math::Forward, glm::normalize(glm::vec3(1, 0, 1)));

    ExpectNear(Math::MoveTowards({0, 0, 0}, {10, 0, 0}, 3), {3, 0, 0});
    // The target is 1 away and the step is 3, so the result stops on the target and does not
    // overshoot.
    ExpectNear(Math::MoveTowards({0, 0, 0}, {1, 0, 0}, 3), {1, 0, 0});
    // 350 - 360 = -10, while 180 stays positive, so the upper end belongs to the wrapped range.
    EXPECT_FLOAT_EQ(Math::WrapAngle(350.0f), -10.0f);
    EXPECT_FLOAT_EQ(Math::WrapAngle(180.0f), 180.0f);
}

namespace {

/// The world matrix built afresh from the local values along the chain.
glm::mat4 ChainMatrix(const Transform& t) {
    // The recursion reaches the root first, so a three-link chain multiplies as (grandparent *
    // parent) * child. The results are compared exactly, so the grouping matters for rounding as
    // well as for the order.
    return t.Parent() != nullptr ? ChainMatrix(*t.Parent()) * t.LocalMatrix() : t.LocalMatrix();
}

// One change to the four-transform setup. The function is a plain pointer, so the lambdas given
// for it cannot capture and must work on the transforms passed in.
struct PoseChange {
    // Becomes part of the test's name, so it must be unique and hold only characters that
    // GoogleTest allows there.
    const char* name;
    void (*apply)(Transform& grandparent, Transform& parent, Transform& child, Transform& other);
    // Whether the child's world rotation should differ afterwards; false for changes of position
    // or scale alone.
    bool turnsTheChild = true;
};

class TransformPoseChangeTest : public TransformTest,
                                public ::testing::WithParamInterface<PoseChange> {};

}  // namespace

TEST_P(TransformPoseChangeTest, EveryChangeUpTheChainMovesTheStampAndTheKeptPose) {
    Transform& grandparent = world.CreateObject("Grandparent").GetTransform();
    Transform& parent = world.CreateObject("Parent", &grandparent).GetTransform();
    Transform& child = world.CreateObject("Child", &parent).GetTransform();
    Transform& other = world.CreateObject("Other").GetTransform();
    grandparent.SetPosition({1, 2, 3});
    grandparent.SetEulerAngles({0, 30, 0});
    parent.SetLocalPosition({0, 1, 4});
    parent.SetLocalScale({2, 2, 2});
    child.SetLocalPosition({0.5f, 0, 0});
    child.SetLocalEulerAngles({10, 0, 0});
    other.SetPosition({-5, 0, 7});
    other.SetEulerAngles({0, 0, 45});
    // Reading fills the kept world pose; reading again changes nothing.
    const glm::mat4 before = child.LocalToWorldMatrix();
    const glm::quat rotationBefore = child.Rotation();
    child.Position();
    // Taken after the reads above, so the repeated read below shows that reading does not move the
    // stamp.
    const uint64_t stamp = child.PoseStamp();
    EXPECT_EQ(child.LocalToWorldMatrix(), before);
    EXPECT_EQ(child.PoseStamp(), stamp);

    GetParam().apply(grandparent, parent, child, other);

    // The stamp is checked before any matrix is read again, so it must reveal the change without
    // help from such a read.
    EXPECT_NE(child.PoseStamp(), stamp);
    EXPECT_EQ(child.LocalToWorldMatrix(), ChainMatrix(child));
    EXPECT_NE(child.LocalToWorldMatrix(), before);
    // A child's rotation is expected to be the normalised product with its parent's. A root has no
    // product to normalise, so its local rotation is compared as it is.
    const glm::quat fresh = child.Parent() != nullptr
                                ? glm::normalize(child.Parent()->Rotation() * child.LocalRotation())
                                : child.LocalRotation();
    EXPECT_EQ(child.Rotation(), fresh);
    // An exact comparison: when only position or scale changed, the rotation must come back bit
    // for bit the same.
    EXPECT_EQ(child.Rotation() != rotationBefore, GetParam().turnsTheChild);
    // The w of 1 lets the parent's translation into the product; with 0 only its rotation and
    // scale would count.
    EXPECT_EQ(child.Position(),
              child.Parent() != nullptr
                  ? glm::vec3(ChainMatrix(*child.Parent()) * glm::vec4(child.LocalPosition(), 1.0f))
                  : child.LocalPosition());
}

INSTANTIATE_TEST_SUITE_P(
    Changes, TransformPoseChangeTest,
    ::testing::Values(PoseChange{"GrandparentLocalPosition",
                                 [](Transform& g, Transform&, Transform&, Transform&) {
                                     // The grandparent goes from (1, 2, 3) to (4, 0, 0), so the
                                     // child shifts by (3, -2, -3) without turning.
                                     g.SetLocalPosition({4, 0, 0});
                                 },
                                 false},
                      PoseChange{"GrandparentRotated",
                                 [](Transform& g, Transform&, Transform&, Transform&) {
                                     // The grandparent already has a yaw of 30, so 15 more about
                                     // the world's vertical axis makes 45.
                                     g.Rotate({0, 15, 0}, Space::World);
                                 }},
                      PoseChange{"ParentLocalRotation",
                                 [](Transform&, Transform& p, Transform&, Transform&) {
                                     p.SetLocalRotation(Math::EulerToQuat({0, 0, 20}));
                                 }},
                      PoseChange{"ParentLocalScale",
                                 [](Transform&, Transform& p, Transform&, Transform&) {
                                     // The child's local x of 0.5 now lies 0.5 from the parent
                                     // instead of 1.0. World rotation leaves scale out, so the
                                     // child does not count as turned.
                                     p.SetLocalScale({1, 3, 1});
                                 },
                                 false},
                      PoseChange{"ParentEulerAngles",
                                 [](Transform&, Transform& p, Transform&, Transform&) {
                                     p.SetLocalEulerAngles({0, 90, 0});
                                 }},
                      PoseChange{"ParentTurnedAround",
                                 [](Transform&, Transform& p, Transform&, Transform&) {
                                     p.RotateAround({1, 0, 0}, 30.0f);
                                 }},
                      PoseChange{"ParentLookingAway",
                                 [](Transform&, Transform& p, Transform&, Transform&) {
                                     p.LookAt({10, 0, -10});
                                 }},
                      PoseChange{"ChildWorldPosition",
                                 [](Transform&, Transform&, Transform& c, Transform&) {
                                     c.SetPosition({9, 9, 9});
                                 },
                                 false},
                      PoseChange{"ChildWorldRotation",
                                 [](Transform&, Transform&, Transform& c, Transform&) {
                                     c.SetRotation(Math::EulerToQuat({0, 200, 0}));
                                 }},
                      PoseChange{"ChildUnderAnotherParentKeepingLocalValues",
                                 [](Transform&, Transform&, Transform& c, Transform& o) {
                                     // The child now takes its pose from the other root, so the
                                     // old parent's scale of 2 and the grandparent's yaw drop out
                                     // of its matrix.
                                     c.SetParent(&o, false);
                                 }},
                      PoseChange{"ChildMadeARootKeepingLocalValues",
                                 [](Transform&, Transform&, Transform& c, Transform&) {
                                     // Without a parent the world pose is the local one, so the
                                     // child lands at (0.5, 0, 0) and the checks take their
                                     // no-parent branches.
                                     c.SetParent(nullptr, false);
                                 }},
                      PoseChange{"ParentUnderAnotherParentKeepingLocalValues",
                                 [](Transform&, Transform& p, Transform&, Transform& o) {
                                     // The child's own link and values stay as they were; the
                                     // change sits one level up and still has to reach its stamp.
                                     p.SetParent(&o, false);
                                 }}),
    [](const ::testing::TestParamInfo<PoseChange>& info) { return info.param.name; });

TEST_F(TransformTest, ReparentingThatKeepsTheWorldPoseStillMovesTheStamp) {
    Transform& parent = world.CreateObject("P").GetTransform();
    parent.SetPosition({3, 0, 0});
    Transform& child = world.CreateObject("C").GetTransform();
    child.SetPosition({1, 1, 1});
    const uint64_t stamp = child.PoseStamp();
    child.SetParent(&parent, true);
    // The local position becomes (1, 1, 1) - (3, 0, 0) = (-2, 1, 1). The stamp must move although
    // the world position is the same, so an equal pose does not imply an equal stamp.
    EXPECT_NE(child.PoseStamp(), stamp);
    ExpectNear(child.Position(), {1, 1, 1});
    EXPECT_EQ(child.LocalToWorldMatrix(), ChainMatrix(child));
}

TEST_F(TransformTest, ChangesElsewhereLeaveTheStampAlone) {
    Transform& parent = world.CreateObject("P").GetTransform();
    Transform& child = world.CreateObject("C", &parent).GetTransform();
    Transform& sibling = world.CreateObject("S", &parent).GetTransform();
    Transform& grandchild = world.CreateObject("G", &child).GetTransform();
    const uint64_t stamp = child.PoseStamp();
    // A sibling, a descendant and an unrelated root are moved in turn. None of them is above the
    // child, so its world pose cannot depend on them.
    sibling.SetLocalPosition({1, 0, 0});
    grandchild.SetLocalPosition({0, 1, 0});
    world.CreateObject("Unrelated").GetTransform().SetPosition({5, 5, 5});
    EXPECT_EQ(child.PoseStamp(), stamp);
}
