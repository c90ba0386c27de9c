// How collider components hold their bodies: creation order, enabling, rebuilding, destruction
// and the registered types.

#include <optional>

#include <gtest/gtest.h>

#include "engine/core/EngineObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/SphereCollider.h"
#include "tests/physics/ComponentScene.h"
#include "tests/support/FieldRoundTrip.h"

namespace Engine::PhysicsTest {
namespace {

class ComponentLifecycleTest : public ComponentSceneTest {
protected:
    // Asks the physics world through the collider's body handle, so it reports what the simulation
    // really holds and needs a collider that has a body.
    BodyKind KindOf(const Collider& collider) const {
        return system.GetPhysicsWorld().GetKind(collider.Body());
    }
};

enum class AddOrder { RigidbodyFirst, ColliderFirst, ColliderFirstInBatch, RigidbodyFirstInBatch };

// Takes the parameter through WithParamInterface because the fixture already brings in
// testing::Test; TestWithParam would add a second copy of that base.
class RigidbodyOrderTest : public ComponentLifecycleTest,
                           public ::testing::WithParamInterface<AddOrder> {};

// The kind of body depends on two components that may arrive in either order, singly or within a
// construction batch. All four ways must end in the same single dynamic body.
TEST_P(RigidbodyOrderTest, ColliderBecomesADynamicBodyWhicheverIsAddedFirst) {
    const AddOrder order = GetParam();
    const bool batched =
        order == AddOrder::ColliderFirstInBatch || order == AddOrder::RigidbodyFirstInBatch;
    const bool rigidbodyFirst =
        order == AddOrder::RigidbodyFirst || order == AddOrder::RigidbodyFirstInBatch;
    GameObject* crate = nullptr;
    {
        // Lives in this inner block so that the batch ends at the closing brace, before the checks
        // look at the body. Left empty, it has no effect on the unbatched cases.
        std::optional<World::ConstructionBatch> batch;
        if (batched) {
            batch.emplace(world);
        }
        crate = &world.CreateObject("Crate");
        crate->GetTransform().SetPosition({0.0f, 5.0f, 0.0f});
        if (rigidbodyFirst) {
            crate->AddComponent<Rigidbody>();
            crate->AddComponent<BoxCollider>();
        } else {
            crate->AddComponent<BoxCollider>();
            crate->AddComponent<Rigidbody>();
        }
    }
    const Collider& collider = *crate->GetComponent<Collider>();
    EXPECT_EQ(KindOf(collider), BodyKind::Dynamic);
    // A collider added first may already have a body when the rigidbody arrives. The count shows
    // that no second one is left beside it.
    EXPECT_EQ(system.GetPhysicsWorld().GetStats().Bodies, 1u);
    // 25 frames of 0.02 s make half a second. Free fall at 9.81 covers about 1.2 m and reaches
    // about 4.9 m/s, which clears both limits below.
    StepFrames(25);
    EXPECT_LT(crate->GetTransform().Position().y, 4.0f) << "falls, and the transform follows";
    EXPECT_LT(crate->GetComponent<Rigidbody>()->Velocity().y, -3.0f);
}

INSTANTIATE_TEST_SUITE_P(Orders, RigidbodyOrderTest,
                         ::testing::Values(AddOrder::RigidbodyFirst, AddOrder::ColliderFirst,
                                           AddOrder::ColliderFirstInBatch,
                                           AddOrder::RigidbodyFirstInBatch));

// Walks one rigidbody through its settings in sequence, so every stage starts from the state the
// previous one left behind.
TEST_F(ComponentLifecycleTest, RigidbodySettingsTakeEffectBeforeAndAfterTheBodyExists) {
    GameObject& ghost = world.CreateObject("Ghost");
    ghost.GetTransform().SetPosition({0.0f, 5.0f, 0.0f});
    Rigidbody& body = ghost.AddComponent<Rigidbody>();
    // No collider exists yet, so gravity and velocity have to be remembered and applied once there
    // is a body to carry them.
    body.SetUseGravity(false);
    body.SetVelocity({1.0f, 0.0f, 0.0f});
    ghost.AddComponent<SphereCollider>();
    StepFrames(50);
    // One second at 1 m/s gives x = 1, and an unchanged y shows that gravity was off from the
    // first step.
    EXPECT_NEAR(ghost.GetTransform().Position().x, 1.0f, 0.02f);
    EXPECT_NEAR(ghost.GetTransform().Position().y, 5.0f, 1e-4f);

    // As the ghost disappears: gravity off, velocity zero, collider off; and comes back.
    ghost.GetComponent<Collider>()->SetEnabled(false);
    // Set while the collider is off. If the old 1 m/s came back with the collider, the ten frames
    // below would carry x from 3 to 3.2.
    body.SetVelocity(glm::vec3(0.0f));
    ghost.GetComponent<Collider>()->SetEnabled(true);
    body.SetPosition({3.0f, 5.0f, 0.0f});
    // Body and transform are compared before any step, so SetPosition must update both at once.
    EXPECT_EQ(body.Position(), glm::vec3(3.0f, 5.0f, 0.0f));
    EXPECT_EQ(ghost.GetTransform().Position(), glm::vec3(3.0f, 5.0f, 0.0f));
    StepFrames(10);
    EXPECT_NEAR(ghost.GetTransform().Position().x, 3.0f, 1e-4f);

    body.SetUseGravity(true);
    StepFrames(10);
    EXPECT_LT(ghost.GetTransform().Position().y, 4.9f);

    // Reverses who leads: a dynamic body writes its position to the transform, whereas a kinematic
    // one takes it from there.
    body.SetKinematic(true);
    ghost.GetTransform().SetPosition({-2.0f, 1.0f, 0.0f});
    StepFrames(10);
    EXPECT_EQ(ghost.GetTransform().Position(), glm::vec3(-2.0f, 1.0f, 0.0f))
        << "a kinematic body follows its transform";
    EXPECT_NEAR(body.Position().x, -2.0f, 1e-4f);
}

TEST_F(ComponentLifecycleTest, RemovingTheRigidbodyLeavesAStaticCollider) {
    GameObject& crate = world.CreateObject("Crate");
    crate.GetTransform().SetPosition({0.0f, 5.0f, 0.0f});
    crate.AddComponent<BoxCollider>();
    // The chain goes from the new rigidbody to its object and back to the same component, which is
    // then destroyed.
    world.Destroy(*crate.AddComponent<Rigidbody>().GetGameObject().GetComponent<Rigidbody>());
    // One frame runs before y is recorded, so the comparison starts after the removal has been
    // through a step. A body still dynamic would fall more than 1 m in the 25 frames that follow.
    StepFrames(1);
    const float y = crate.GetTransform().Position().y;
    StepFrames(25);
    EXPECT_EQ(crate.GetTransform().Position().y, y);
    EXPECT_EQ(KindOf(*crate.GetComponent<Collider>()), BodyKind::Static);
    EXPECT_EQ(system.GetPhysicsWorld().GetStats().Bodies, 1u);
}

// Counts are taken after a first step and again after 500 rounds of switching and resizing. Equal
// numbers mean each body, contact and engine object dropped on the way was released.
TEST_F(ComponentLifecycleTest, TogglingAndRebuildingLeakNothing) {
    GameObject& lock = AddBox("Lock", {0.0f, 0.0f, 2.0f}, glm::vec3(0.5f));
    Collider& collider = *lock.GetComponent<Collider>();
    StepFrames(1);
    const size_t objects = EngineObject::LiveCount();
    const PhysicsWorldStats before = system.GetPhysicsWorld().GetStats();
    for (int i = 0; i < 500; ++i) {
        collider.SetEnabled(false);
        collider.SetEnabled(true);
        lock.SetActive(false);
        lock.SetActive(true);
        // The size differs on each pass, from 0.5 up to 0.999, so the shape has to be rebuilt
        // instead of being kept as unchanged.
        lock.GetComponent<BoxCollider>()->SetSize(glm::vec3(0.5f + 0.001f * static_cast<float>(i)));
    }
    StepFrames(1);
    const PhysicsWorldStats after = system.GetPhysicsWorld().GetStats();
    EXPECT_EQ(after.Bodies, before.Bodies);
    EXPECT_EQ(after.WorldObjects, before.WorldObjects);
    EXPECT_EQ(after.TrackedContacts, before.TrackedContacts);
    EXPECT_EQ(EngineObject::LiveCount(), objects);
    EXPECT_EQ(system.ColliderCount(), 1u);

    world.Destroy(lock);
    StepFrames(1);
    EXPECT_EQ(system.GetPhysicsWorld().GetStats().Bodies, 0u);
    EXPECT_EQ(system.ColliderCount(), 0u);
}

TEST_F(ComponentLifecycleTest, ObjectsCreatedInactiveGetTheirBodyWhenActivated) {
    GameObject& key = world.CreateObject("Key");
    // Switched off before the collider is added, so adding it must not register anything yet.
    key.SetActive(false);
    key.GetTransform().SetPosition({0.0f, 0.0f, 2.0f});
    key.AddComponent<SphereCollider>();
    EXPECT_EQ(system.ColliderCount(), 0u);
    key.SetActive(true);
    RaycastHit hit;
    // No frame is stepped after activation, so the body must be there and open to queries at once.
    // The centre is at z = 2 and the hit at 1.5, which puts the radius at 0.5.
    ASSERT_TRUE(Physics::Raycast(glm::vec3(0.0f), {0, 0, 1}, 5.0f, hit));
    EXPECT_NEAR(hit.Distance, 1.5f, 1e-3f);
}

TEST_F(ComponentLifecycleTest, MeshColliderIsHitOnItsTrianglesAndBoxes) {
    GameObject& room = world.CreateObject("Room");
    room.GetTransform().SetPosition({0.0f, 0.0f, 5.0f});
    MeshCollider& mesh = room.AddComponent<MeshCollider>();
    // A wall quad facing -Z at local z = -1, and a crate box beside it.
    mesh.SetMesh({{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1}}, {0, 1, 2, 0, 2, 3});
    mesh.SetBoxes({{4.0f, 0.0f, 0.0f}}, {{1.0f, 1.0f, 1.0f}});
    // The quad gives 2 triangles and the box 12, two for each of its six faces.
    EXPECT_EQ(mesh.TriangleCount(), 14u);
    StepFrames(1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(glm::vec3(0.0f), {0, 0, 1}, 10.0f, hit));
    // The object stands at z = 5 and the quad at local z = -1, so the hit is at 4. The box is 1
    // deep around z = 5, which puts its near face at 4.5.
    EXPECT_NEAR(hit.Distance, 4.0f, 1e-3f);
    ASSERT_TRUE(Physics::Raycast({4.0f, 0.0f, 0.0f}, {0, 0, 1}, 10.0f, hit));
    EXPECT_NEAR(hit.Distance, 4.5f, 1e-3f);
    room.AddComponent<Rigidbody>();
    EXPECT_EQ(KindOf(mesh), BodyKind::Static) << "a mesh never becomes dynamic";
}

TEST_F(ComponentLifecycleTest, ColliderWithoutAPhysicsSystemStaysOutOfPhysics) {
    // A second world beside the fixture's own, with no physics system attached to it.
    Engine::World bare;
    GameObject& wall = bare.CreateObject("Wall");
    Collider& collider = wall.AddComponent<BoxCollider>();
    EXPECT_FALSE(collider.Body().IsValid());
    CharacterController& controller = bare.CreateObject("P").AddComponent<CharacterController>();
    // With no physics world to sweep through, the displacement goes straight to the transform.
    controller.Move({1.0f, 0.0f, 0.0f});
    EXPECT_EQ(controller.GetTransform().Position(), glm::vec3(1.0f, 0.0f, 0.0f));
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast(glm::vec3(0.0f), {0, 0, 1}, 5.0f, hit));
}

// Uses no fixture, so it registers the types itself before looking them up.
TEST(PhysicsTypesTest, ComponentsAreRegisteredAndEveryFieldComesBackAsWritten) {
    RegisterPhysicsTypes();
    Engine::World world;
    // The helper returns a list of problems. Comparing it with an empty list makes a failure print
    // each one.
    EXPECT_EQ(GrimhaldeTest::ProblemsOfRegisteredTypes(
                  world, {"BoxCollider", "SphereCollider", "CapsuleCollider", "MeshCollider",
                          "Rigidbody", "CharacterController"}),
              std::vector<std::string>{});
    const TypeInfo* collider = TypeRegistry::Find("Collider");
    // Must stop the test here, since the pointer is dereferenced below.
    ASSERT_NE(collider, nullptr);
    EXPECT_FALSE(collider->CanCreate()) << "abstract";
    EXPECT_TRUE(TypeRegistry::Find("CharacterController")->IsA(*collider));
}

}  // namespace
}  // namespace Engine::PhysicsTest
