/*
 * Casts rays into small physics worlds and checks which body is reported, and at what distance. A
 * table of cases places one box and varies its layer, trigger and enabled state and the query's
 * settings; the tests after it cover several bodies, enabling, characters and meshes. No test
 * steps its world, so queries must see bodies as soon as they are created or changed.
 */
#include <gtest/gtest.h>

#include "engine/physics/PhysicsWorld.h"
#include "tests/physics/PhysicsTestScene.h"

namespace Engine {
namespace {

// The defaults describe an enabled solid box and a miss, so a case names only what it changes.
// Designated initializers must follow the order of declaration, so moving a field can break the
// cases below.
struct RayCase {
    const char* Name;
    float NearFace;  ///< z of the box's face towards the ray.
    int Layer = 0;
    bool Trigger = false;
    bool Enabled = true;
    bool QueriesHitTriggers = true;
    uint32_t Mask = PhysicsLayers::DefaultQueryMask;
    float Length = 1.75f;
    bool ExpectHit = false;
};

class RaycastCases : public testing::TestWithParam<RayCase> {};

TEST_P(RaycastCases, ReportsTheNearFaceOrNothing) {
    const RayCase& c = GetParam();
    PhysicsWorld world;
    BodyDesc desc;
    desc.Shape = ColliderShape::MakeBox({0.5f, 0.5f, 0.5f});
    // The half extent of 0.5 is added to get the centre: a near face at 1.5 means a centre at 2.0.
    desc.Position = {0.0f, 0.0f, c.NearFace + 0.5f};
    desc.Layer = c.Layer;
    desc.IsTrigger = c.Trigger;
    desc.Enabled = c.Enabled;
    desc.UserData = 42;
    const BodyId box = world.CreateBody(desc);
    world.SetQueriesHitTriggers(c.QueriesHitTriggers);

    const auto hit = world.Raycast({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, c.Length, c.Mask);

    // Ends the test on a mismatch; an expected miss simply skips the checks below.
    ASSERT_EQ(hit.has_value(), c.ExpectHit);
    if (hit) {
        EXPECT_EQ(hit->Body, box);
        EXPECT_EQ(hit->UserData, 42u);
        EXPECT_NEAR(hit->Distance, c.NearFace, 1e-3f);
        EXPECT_NEAR(hit->Point.z, c.NearFace, 1e-3f);
        EXPECT_NEAR(hit->Normal.z, -1.0f, 1e-3f);
    }
}

// Most boxes stand at 1.5, within the ray's 1.75, so their misses come from the layer, enabled or
// trigger setting and not from distance.
INSTANTIATE_TEST_SUITE_P(
    Physics, RaycastCases,
    testing::Values(RayCase{.Name = "TooShort", .NearFace = 2.0f},
                    RayCase{.Name = "InReach", .NearFace = 1.5f, .ExpectHit = true},
                    RayCase{.Name = "IgnoreRaycastLayer", .NearFace = 1.5f, .Layer = 2},
                    RayCase{.Name = "IgnoreRaycastLayerAskedFor",
                            .NearFace = 1.5f,
                            .Layer = 2,
                            .Mask = PhysicsLayers::All,
                            .ExpectHit = true},
                    RayCase{.Name = "LayerMaskedOut",
                            .NearFace = 1.5f,
                            .Layer = 5,
                            .Mask = PhysicsLayers::Bit(4),
                            .ExpectHit = false},
                    RayCase{.Name = "Disabled", .NearFace = 1.5f, .Enabled = false},
                    RayCase{.Name = "TriggerHitByDefault",
                            .NearFace = 1.5f,
                            .Trigger = true,
                            .ExpectHit = true},
                    RayCase{.Name = "TriggerIgnoredWhenSettingOff",
                            .NearFace = 1.5f,
                            .Trigger = true,
                            .QueriesHitTriggers = false}),
    [](const testing::TestParamInfo<RayCase>& info) { return std::string(info.param.Name); });

TEST(Raycast, ReportsTheNearestOfSeveralBodies) {
    PhysicsWorld world;
    PhysicsTest::AddBox(world, {0.0f, 0.0f, 6.0f}, {0.5f, 0.5f, 0.5f});
    // Created second of three, so neither the first nor the last body made is the right answer.
    const BodyId near = PhysicsTest::AddBox(world, {0.0f, 0.0f, 3.0f}, {0.5f, 0.5f, 0.5f});
    PhysicsTest::AddBox(world, {0.0f, 0.0f, 9.0f}, {0.5f, 0.5f, 0.5f});

    // The direction has length 2, yet the distance must come out in world units: 3 - 0.5 = 2.5,
    // not 1.25.
    const auto hit = world.Raycast({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 2.0f}, 100.0f);

    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->Body, near);
    EXPECT_NEAR(hit->Distance, 2.5f, 1e-3f);
}

TEST(Raycast, HitsAgainOnceADisabledBodyIsEnabled) {
    PhysicsWorld world;
    const BodyId box = PhysicsTest::AddBox(world, {0.0f, 0.0f, 2.0f}, {0.5f, 0.5f, 0.5f});
    world.SetEnabled(box, false);
    EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, 0, 1}, 10.0f).has_value());
    // The same ray as before, with only the enabled state changed.
    world.SetEnabled(box, true);
    EXPECT_TRUE(world.Raycast({0, 0, 0}, {0, 0, 1}, 10.0f).has_value());
}

TEST(Raycast, HitsACharacterAndATriangleMesh) {
    PhysicsWorld world;
    const BodyId character = PhysicsTest::AddCharacter(world, {0.0f, 0.0f, 4.0f});
    const auto toCharacter = world.Raycast({0, 0, 0}, {0, 0, 1}, 10.0f);
    ASSERT_TRUE(toCharacter.has_value());
    EXPECT_EQ(toCharacter->Body, character);

    BodyDesc mesh;
    // A square of two triangles at z = 2, in front of the character. The ray meets it on the
    // diagonal the triangles share, and must now report the mesh instead of the character behind
    // it.
    mesh.Shape = ColliderShape::MakeTriangleMesh({{-1, -1, 2}, {1, -1, 2}, {1, 1, 2}, {-1, 1, 2}},
                                                 {0, 1, 2, 0, 2, 3});
    const BodyId wall = world.CreateBody(mesh);
    const auto toWall = world.Raycast({0, 0, 0}, {0, 0, 1}, 10.0f);
    ASSERT_TRUE(toWall.has_value());
    EXPECT_EQ(toWall->Body, wall);
    EXPECT_NEAR(toWall->Distance, 2.0f, 1e-3f);
}

}  // namespace
}  // namespace Engine
