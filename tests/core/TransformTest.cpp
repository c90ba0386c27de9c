#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "engine/core/Math.h"
#include "engine/core/World.h"

using namespace Engine;

namespace {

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
    ExpectNear(t.Forward(), {1, 0, 0});
    ExpectNear(t.Right(), {0, 0, -1});
    t.SetEulerAngles({30, 0, 0});
    EXPECT_LT(t.Forward().y, 0.0f);
    ExpectNear(t.EulerAngles(), {30, 0, 0});
    t.SetEulerAngles({-45, 270, 10});
    ExpectNear(t.EulerAngles(), {315, 270, 10}, 1e-3f);
}

TEST_F(TransformTest, SetParentKeepsTheWorldPoseOrTheLocalValues) {
    Transform& parent = world.CreateObject("P").GetTransform();
    parent.SetPosition({10, 0, 0});
    parent.SetEulerAngles({0, 90, 0});
    Transform& kept = world.CreateObject("Kept").GetTransform();
    kept.SetPosition({1, 2, 3});
    kept.SetParent(&parent, true);
    ExpectNear(kept.Position(), {1, 2, 3});
    ExpectNear(kept.EulerAngles(), {0, 0, 0}, 1e-3f);

    Transform& local = world.CreateObject("Local").GetTransform();
    local.SetLocalPosition({0, 0, 2});
    local.SetParent(&parent, false);
    ExpectNear(local.LocalPosition(), {0, 0, 2});
    ExpectNear(local.Position(), {12, 0, 0});
    ExpectNear(parent.TransformDirection({0, 0, 1}), {1, 0, 0});
}

TEST_F(TransformTest, RotateAboutLocalAxes) {
    Transform& t = world.CreateObject("T").GetTransform();
    t.SetEulerAngles({0, 90, 0});
    t.Rotate({0, 0, 0});
    t.Rotate({20, 0, 0}, Space::Self);  // pitch about its own right axis (world -Z)
    ExpectNear(t.EulerAngles(), {20, 90, 0}, 1e-3f);
}

TEST_F(TransformTest, LookingAtItsOwnPositionKeepsTheRotation) {
    Transform& t = world.CreateObject("Chaser").GetTransform();
    t.SetPosition({2, 0, 3});
    t.SetEulerAngles({0, 90, 0});
    t.LookAt({2, 0, 3});
    ExpectNear(t.EulerAngles(), {0, 90, 0}, 1e-3f);
    t.LookAt({2, 0, 5});
    ExpectNear(t.Forward(), {0, 0, 1});

    const glm::quat yawed = Math::EulerToQuat({0, 90, 0});
    ExpectNear(Math::TurnToward(yawed, {0, 0, 0}) * Math::Forward, {1, 0, 0});
    ExpectNear(Math::TurnToward(yawed, {0, 0, -2}) * Math::Forward, {0, 0, -1});
}

TEST(MathTest, LookRotationSlerpAndMoveTowards) {
    const glm::quat look = Math::LookRotation({1, 0, 0});
    ExpectNear(look * Math::Forward, {1, 0, 0});
    ExpectNear(look * Math::Up, {0, 1, 0});
    ExpectNear(Math::LookRotation({0, 1, 0}) * Math::Forward, {0, 1, 0});

    const glm::quat a(1, 0, 0, 0);
    const glm::quat b = Math::EulerToQuat({0, 90, 0});
    ExpectNear(Math::Slerp(a, b, 2.0f) * Math::Forward, b * Math::Forward);
    ExpectNear(Math::Slerp(a, b, -1.0f) * Math::Forward, Math::Forward);
    ExpectNear(Math::Slerp(a, b, 0.5f) * Math::Forward, glm::normalize(glm::vec3(1, 0, 1)));

    ExpectNear(Math::MoveTowards({0, 0, 0}, {10, 0, 0}, 3), {3, 0, 0});
    ExpectNear(Math::MoveTowards({0, 0, 0}, {1, 0, 0}, 3), {1, 0, 0});
    EXPECT_FLOAT_EQ(Math::WrapAngle(350.0f), -10.0f);
    EXPECT_FLOAT_EQ(Math::WrapAngle(180.0f), 180.0f);
}
