/*
 * Checks which bodies a sphere overlap query finds by comparing the user data of the hits with the
 * expected numbers. The fixture lays the same bodies around the origin for each of its tests,
 * which then vary the layer mask and the trigger setting. A separate test queries a triangle mesh.
 */
#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/PhysicsWorld.h"
#include "tests/physics/PhysicsTestScene.h"

namespace Engine {
namespace {

// Sorted because the order of hits does not matter here; repeats are kept, so a body found twice
// fails the comparison.
std::vector<uint64_t> FoundUserData(const std::vector<OverlapHit>& hits) {
    std::vector<uint64_t> found;
    for (const OverlapHit& hit : hits) {
        found.push_back(hit.UserData);
    }
    std::sort(found.begin(), found.end());
    return found;
}

class OverlapSphereTest : public testing::Test {
protected:
    void SetUp() override {
        // Around a sphere of radius 1 at the origin: user data 1..3 touch it, 4 and 5 do not,
        // 6 touches but sits on the ignore-ray-cast layer, 7 touches but is disabled, 8 is a
        // touching trigger.
        PhysicsTest::AddBox(_world, {1.4f, 0.0f, 0.0f}, {0.5f, 0.5f, 0.5f}, BodyKind::Static, 1);
        PhysicsTest::AddBox(_world, {0.0f, 0.0f, -1.2f}, {0.3f, 0.3f, 0.3f}, BodyKind::Dynamic, 2);
        // Two spheres touch when their centres are closer than the sum of the radii: 1.3 is under
        // 1.5, while 2.2 below is not.
        AddSphere({0.0f, 1.3f, 0.0f}, 0.5f, 3);
        AddSphere({2.2f, 0.0f, 0.0f}, 0.5f, 4);
        PhysicsTest::AddBox(_world, {-1.6f, 0.0f, 0.0f}, {0.5f, 0.5f, 0.5f}, BodyKind::Static, 5);
        const BodyId ignored = AddSphere({0.0f, -1.2f, 0.0f}, 0.5f, 6);
        _world.SetLayer(ignored, PhysicsLayers::IgnoreRaycast);
        const BodyId disabled = AddSphere({0.0f, 0.0f, 1.2f}, 0.5f, 7);
        _world.SetEnabled(disabled, false);
        // Its centre is about 1.13 away, under 1 + 0.3.
        const BodyId trigger = AddSphere({0.8f, 0.8f, 0.0f}, 0.3f, 8);
        _world.SetTrigger(trigger, true);
    }

    BodyId AddSphere(glm::vec3 center, float radius, uint64_t userData) {
        BodyDesc desc;
        desc.Shape = ColliderShape::MakeSphere(radius);
        desc.Position = center;
        desc.UserData = userData;
        return _world.CreateBody(desc);
    }

    PhysicsWorld _world;
};

TEST_F(OverlapSphereTest, FindsExactlyTheBodiesItTouches) {
    EXPECT_EQ(FoundUserData(_world.OverlapSphere({0, 0, 0}, 1.0f)),
              (std::vector<uint64_t>{1, 2, 3, 8}));
}

TEST_F(OverlapSphereTest, FollowsTheLayerMaskAndTriggerSetting) {
    EXPECT_EQ(FoundUserData(_world.OverlapSphere({0, 0, 0}, 1.0f, PhysicsLayers::All)),
              (std::vector<uint64_t>{1, 2, 3, 6, 8}));
    // The mask is back to the default, so 6 drops out along with trigger 8.
    _world.SetQueriesHitTriggers(false);
    EXPECT_EQ(FoundUserData(_world.OverlapSphere({0, 0, 0}, 1.0f)),
              (std::vector<uint64_t>{1, 2, 3}));
}

TEST(OverlapSphere, FindsATriangleMeshFloor) {
    PhysicsWorld world;
    BodyDesc floor;
    floor.Shape = ColliderShape::MakeTriangleMesh({{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}},
                                                  {0, 1, 2, 0, 2, 3});
    floor.UserData = 9;
    world.CreateBody(floor);
    // The floor is flat at y = 0, so a radius of 0.6 reaches it from 0.5 up but not from 0.7.
    EXPECT_EQ(FoundUserData(world.OverlapSphere({0, 0.5f, 0}, 0.6f)), (std::vector<uint64_t>{9}));
    EXPECT_TRUE(world.OverlapSphere({0, 0.7f, 0}, 0.6f).empty());
}

}  // namespace
}  // namespace Engine
