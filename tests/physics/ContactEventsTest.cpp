/*
 * Steps small physics worlds and counts the collision begins and trigger entries they report,
 * checking that a contact is reported when it starts and not again while it lasts. Bodies are
 * moved by setting poses, by gravity or as characters; after a step of fixed length the world's
 * events are drained and usually gathered in vectors that span many steps. CountBetween and
 * CountEntries then pick out the pair a test is about. Where setup could leave begins of its own
 * that might be miscounted, they are drained and dropped before the gathering starts.
 */
#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/PhysicsWorld.h"
#include "tests/physics/PhysicsTestScene.h"

namespace Engine {
namespace {

using PhysicsTest::AddBox;
using PhysicsTest::AddCharacter;
using PhysicsTest::AddFloor;
using PhysicsTest::Settle;

constexpr float FixedStep = 0.02f;
// The glm constructor takes w first, so this is no rotation.
const glm::quat Identity(1.0f, 0.0f, 0.0f, 0.0f);

// A pair counts whichever of the two bodies is reported as A, so callers can pass them in either
// order.
int CountBetween(const std::vector<CollisionBegin>& events, BodyId a, BodyId b) {
    return static_cast<int>(std::count_if(events.begin(), events.end(), [&](const auto& e) {
        return (e.A == a && e.B == b) || (e.A == b && e.B == a);
    }));
}

// Unlike a collision, an entry has fixed roles, so swapping the two arguments would count nothing.
int CountEntries(const std::vector<TriggerEnter>& events, BodyId trigger, BodyId other) {
    return static_cast<int>(std::count_if(events.begin(), events.end(), [&](const auto& e) {
        return e.Trigger == trigger && e.Other == other;
    }));
}

/// Moves a body by position along z from `from` to `to` in equal per-step pieces, stepping the
/// world after each, and collects every collision begin on the way.
void SweepBodyByPose(PhysicsWorld& world, BodyId body, float y, float from, float to, int steps,
                     std::vector<CollisionBegin>& collisions, std::vector<TriggerEnter>& entries) {
    // Starts at 1, so the first pose is already one piece past `from` and the last is exactly
    // `to`: 5 to 0.7 in 20 steps moves 0.215 at a time. With `from` equal to `to` the body is held
    // in place.
    for (int i = 1; i <= steps; ++i) {
        const float z = from + (to - from) * static_cast<float>(i) / static_cast<float>(steps);
        world.SetPose(body, {0.0f, y, z}, Identity);
        // A dynamic body can pick up speed from contacts, which would carry it off the set pose,
        // so its velocity is cleared before each step.
        if (world.GetKind(body) == BodyKind::Dynamic) {
            world.SetLinearVelocity(body, glm::vec3(0.0f));
        }
        world.Step(FixedStep);
        // Events are appended and the caller's vectors are not cleared, so counts add up over
        // several sweeps.
        for (const CollisionBegin& e : world.DrainCollisionBegins()) {
            collisions.push_back(e);
        }
        for (const TriggerEnter& e : world.DrainTriggerEnters()) {
            entries.push_back(e);
        }
    }
}

class BodyIntoCharacter : public testing::TestWithParam<BodyKind> {};

TEST_P(BodyIntoCharacter, ReportsOneCollisionBeginPerContactStart) {
    PhysicsWorld world;
    AddFloor(world);
    const BodyId character = AddCharacter(world, {0.0f, 1.5f, 0.0f});
    // The character is lowered onto the floor first, so its height no longer changes while the box
    // comes in at y = 1.
    Settle(world, character);
    const BodyId box = AddBox(world, {0.0f, 1.0f, 5.0f}, {0.3f, 0.3f, 0.3f}, GetParam());
    world.Step(FixedStep);
    // Drops begins that came from setting up, so that only those of the sweeps are counted.
    world.DrainCollisionBegins();

    std::vector<CollisionBegin> collisions;
    std::vector<TriggerEnter> entries;
    // In until it overlaps the capsule, then held there for a while.
    SweepBodyByPose(world, box, 1.0f, 5.0f, 0.7f, 20, collisions, entries);
    // At z = 0.7 the box's near face is at 0.4, which is 0.1 inside the capsule's radius of 0.5.
    // Holding it there for 30 steps must add no further begin.
    SweepBodyByPose(world, box, 1.0f, 0.7f, 0.7f, 30, collisions, entries);
    EXPECT_EQ(CountBetween(collisions, box, character), 1);

    // Out and back in again: a new contact.
    SweepBodyByPose(world, box, 1.0f, 0.7f, 5.0f, 10, collisions, entries);
    SweepBodyByPose(world, box, 1.0f, 5.0f, 0.7f, 10, collisions, entries);
    // The total over all four sweeps: one begin for each time the box came in.
    EXPECT_EQ(CountBetween(collisions, box, character), 2);
    EXPECT_TRUE(entries.empty());
}

INSTANTIATE_TEST_SUITE_P(Physics, BodyIntoCharacter,
                         testing::Values(BodyKind::Kinematic, BodyKind::Dynamic),
                         [](const testing::TestParamInfo<BodyKind>& info) {
                             // Becomes the last part of the test's name, so it must be unique and
                             // made of letters, digits or underscores.
                             return info.param == BodyKind::Kinematic ? "Kinematic" : "Dynamic";
                         });

TEST(ContactEvents, CharacterPushingIntoAWallReportsOnce) {
    PhysicsWorld world;
    AddFloor(world);
    // AddBox takes half extents, so the wall's near face is at z = 1.5.
    const BodyId wall = AddBox(world, {0.0f, 2.0f, 2.0f}, {5.0f, 2.0f, 0.5f});
    const BodyId character = AddCharacter(world, {0.0f, 1.5f, 0.0f});
    Settle(world, character);

    std::vector<CollisionBegin> collisions;
    for (int frame = 0; frame < 40; ++frame) {
        // The 40 moves ask for 4 units in all, but the wall stops the capsule after about 1, so
        // most frames push against it. The downward part keeps the character on the floor.
        world.MoveCharacter(character, {0.0f, -0.1f, 0.1f});
        world.Step(FixedStep);
        for (const CollisionBegin& e : world.DrainCollisionBegins()) {
            collisions.push_back(e);
        }
    }
    EXPECT_EQ(CountBetween(collisions, wall, character), 1);
}

TEST(ContactEvents, AMoveThatGrazesAWallBetweenStepsStillReports) {
    PhysicsWorld world;
    const BodyId wall = AddBox(world, {0.0f, 0.0f, 2.0f}, {5.0f, 2.0f, 0.5f});
    const BodyId character = AddCharacter(world, {0.0f, 0.0f, 0.0f});

    world.MoveCharacter(character, {0.0f, 0.0f, 2.0f});   // into the wall
    // By the time of the step the character is about 2 units back from the wall, so the begin can
    // come only from what the first move touched.
    world.MoveCharacter(character, {0.0f, 0.0f, -2.0f});  // and away before the step
    world.Step(FixedStep);

    EXPECT_EQ(CountBetween(world.DrainCollisionBegins(), wall, character), 1);
}

// `Name` also serves as the test's name, so it must be unique and hold no spaces.
struct TriggerCase {
    const char* Name;
    BodyKind Kind;
    bool TriggerEnabled;
    int ExpectedEntries;  ///< Over two passes in and out.
};

class TriggerEntryCases : public testing::TestWithParam<TriggerCase> {};

TEST_P(TriggerEntryCases, ReportsOneEntryPerEntering) {
    const TriggerCase& c = GetParam();
    PhysicsWorld world;
    BodyDesc desc;
    // Half extents again: the trigger reaches 1 unit from the origin, and the box starting at z =
    // 5 is clear of it.
    desc.Shape = ColliderShape::MakeBox({1.0f, 1.0f, 1.0f});
    desc.Position = {0.0f, 0.0f, 0.0f};
    desc.IsTrigger = true;
    desc.UserData = 7;
    const BodyId trigger = world.CreateBody(desc);
    world.SetEnabled(trigger, c.TriggerEnabled);
    const BodyId box = AddBox(world, {0.0f, 0.0f, 5.0f}, {0.25f, 0.25f, 0.25f}, c.Kind, 8);

    std::vector<CollisionBegin> collisions;
    std::vector<TriggerEnter> entries;
    // Each pass goes in by 0.5 a step, stays for 10 steps and goes out again. The stay must add
    // nothing, and leaving is what lets the second pass count as a new entry.
    for (int pass = 0; pass < 2; ++pass) {
        SweepBodyByPose(world, box, 0.0f, 5.0f, 0.0f, 10, collisions, entries);
        SweepBodyByPose(world, box, 0.0f, 0.0f, 0.0f, 10, collisions, entries);
        SweepBodyByPose(world, box, 0.0f, 0.0f, 5.0f, 10, collisions, entries);
    }

    EXPECT_EQ(CountEntries(entries, trigger, box), c.ExpectedEntries);
    // The total must match as well, so entries for another pair or with swapped roles would fail
    // the test.
    EXPECT_EQ(entries.size(), static_cast<size_t>(c.ExpectedEntries));
    EXPECT_TRUE(collisions.empty());
    for (const TriggerEnter& e : entries) {
        // The two bodies carry different numbers, so the check would notice if an event mixed them
        // up.
        EXPECT_EQ(e.TriggerUserData, 7u);
        EXPECT_EQ(e.OtherUserData, 8u);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Physics, TriggerEntryCases,
    testing::Values(TriggerCase{"KinematicEnters", BodyKind::Kinematic, true, 2},
                    TriggerCase{"DynamicEnters", BodyKind::Dynamic, true, 2},
                    TriggerCase{"DisabledTriggerIsSilent", BodyKind::Kinematic, false, 0},
                    TriggerCase{"DisabledTriggerIsSilentForDynamic", BodyKind::Dynamic, false, 0}),
    [](const testing::TestParamInfo<TriggerCase>& info) { return std::string(info.param.Name); });

TEST(ContactEvents, CharacterWalkingIntoATriggerReportsOneEntry) {
    PhysicsWorld world;
    AddFloor(world);
    BodyDesc desc;
    // The trigger spans z = 3 to 5 and starts at floor height, right across the character's path.
    desc.Shape = ColliderShape::MakeBox({2.0f, 2.0f, 1.0f});
    desc.Position = {0.0f, 2.0f, 4.0f};
    desc.IsTrigger = true;
    const BodyId trigger = world.CreateBody(desc);
    const BodyId character = AddCharacter(world, {0.0f, 1.5f, 0.0f});
    Settle(world, character);

    std::vector<TriggerEnter> entries;
    for (int frame = 0; frame < 60; ++frame) {
        // 60 moves of 0.07 make 4.2, which takes the character past the trigger's centre at 4 only
        // if nothing holds it back.
        world.MoveCharacter(character, {0.0f, -0.1f, 0.07f});
        world.Step(FixedStep);
        for (const TriggerEnter& e : world.DrainTriggerEnters()) {
            entries.push_back(e);
        }
    }
    // It walked straight through: a trigger never blocks.
    EXPECT_GT(world.GetPosition(character).z, 4.0f);
    EXPECT_EQ(CountEntries(entries, trigger, character), 1);
    EXPECT_EQ(entries.size(), 1u);
}

TEST(ContactEvents, ReEnablingATriggerWithABodyInsideReportsAnEntry) {
    PhysicsWorld world;
    BodyDesc desc;
    desc.Shape = ColliderShape::MakeBox({1.0f, 1.0f, 1.0f});
    desc.IsTrigger = true;
    const BodyId trigger = world.CreateBody(desc);
    // The box is not moved after this, so the second entry below can come only from switching the
    // trigger.
    const BodyId box =
        AddBox(world, {0.0f, 0.0f, 0.0f}, {0.25f, 0.25f, 0.25f}, BodyKind::Kinematic);
    world.Step(FixedStep);
    EXPECT_EQ(CountEntries(world.DrainTriggerEnters(), trigger, box), 1);

    // Disabling ends the overlap as far as events go, so the same body counts as entering once the
    // trigger is enabled again.
    world.SetEnabled(trigger, false);
    world.Step(FixedStep);
    EXPECT_TRUE(world.DrainTriggerEnters().empty());
    world.SetEnabled(trigger, true);
    world.Step(FixedStep);
    EXPECT_EQ(CountEntries(world.DrainTriggerEnters(), trigger, box), 1);
}

TEST(ContactEvents, FallingBoxReportsOneBeginWithTheFloor) {
    PhysicsWorld world;
    const BodyId floor = AddFloor(world);
    // Described by hand because AddBox turns gravity off, and this box has to fall.
    BodyDesc desc;
    desc.Shape = ColliderShape::MakeBox({0.25f, 0.25f, 0.25f});
    desc.Kind = BodyKind::Dynamic;
    desc.Position = {0.0f, 1.0f, 0.0f};
    const BodyId box = world.CreateBody(desc);

    std::vector<CollisionBegin> collisions;
    // 150 steps of 0.02 are 3 seconds, time enough to fall 0.75 and come to rest. Draining after
    // each step would also catch a second begin if the box lost and regained the floor.
    for (int step = 0; step < 150; ++step) {
        world.Step(FixedStep);
        for (const CollisionBegin& e : world.DrainCollisionBegins()) {
            collisions.push_back(e);
        }
    }
    EXPECT_EQ(CountBetween(collisions, floor, box), 1);
    // A resting box has its centre half an edge above the floor's top at y = 0.
    EXPECT_NEAR(world.GetPosition(box).y, 0.25f, 0.02f);
}

// More touching pairs than the world keeps ready-made contacts for: the rest are made on demand
// and behave the same.
TEST(ContactEvents, HundredsOfBoxesLandingTogetherEachReportOneBeginAndRest) {
    PhysicsWorld world;
    const BodyId floor = AddFloor(world);
    std::vector<BodyId> boxes;
    // Makes 20 * 20 = 400 boxes. They are 0.5 wide and 1 apart, so they touch the floor but not
    // each other.
    for (int x = 0; x < 20; ++x) {
        for (int z = 0; z < 20; ++z) {
            BodyDesc desc;
            desc.Shape = ColliderShape::MakeBox({0.25f, 0.25f, 0.25f});
            desc.Kind = BodyKind::Dynamic;
            desc.Position = {static_cast<float>(x) - 10.0f, 1.0f, static_cast<float>(z) - 10.0f};
            boxes.push_back(world.CreateBody(desc));
        }
    }

    std::vector<CollisionBegin> collisions;
    for (int step = 0; step < 150; ++step) {
        world.Step(FixedStep);
        for (const CollisionBegin& e : world.DrainCollisionBegins()) {
            collisions.push_back(e);
        }
    }
    // With one begin per box checked below, this total leaves no room for begins between boxes.
    EXPECT_EQ(collisions.size(), boxes.size());
    for (const BodyId box : boxes) {
        EXPECT_EQ(CountBetween(collisions, floor, box), 1);
        EXPECT_NEAR(world.GetPosition(box).y, 0.25f, 0.02f);
    }
    // Each box still rests on the floor, so one contact per box stays tracked after its begin was
    // reported.
    EXPECT_EQ(world.GetStats().TrackedContacts, boxes.size());
    for (const BodyId box : boxes) {
        world.DestroyBody(box);
    }
    // The contacts of destroyed bodies must be let go by the end of the next step, or the count
    // would not return to zero.
    world.Step(FixedStep);
    EXPECT_EQ(world.GetStats().TrackedContacts, 0u);
}

TEST(ContactEvents, WhenCollisionsNeedADynamicBodyOnlyThoseAndTriggersReport) {
    PhysicsWorld world;
    // From here on a colliding pair is reported only if one of the two is of the dynamic kind;
    // trigger entries are not affected.
    world.SetCollisionsNeedDynamicBody(true);
    AddFloor(world);
    const BodyId wall = AddBox(world, {0.0f, 2.0f, 2.0f}, {5.0f, 2.0f, 0.5f});
    const BodyId character = AddCharacter(world, {0.0f, 1.5f, 0.0f});
    Settle(world, character);
    // The ghost's kind of body: dynamic, but placed by code.
    BodyDesc ghostDesc;
    ghostDesc.Shape = ColliderShape::MakeBox({0.3f, 0.3f, 0.3f});
    // The kind stays Dynamic although IsKinematic is set, and it is the kind that makes its
    // contacts count.
    ghostDesc.Kind = BodyKind::Dynamic;
    ghostDesc.IsKinematic = true;
    ghostDesc.UseGravity = false;
    ghostDesc.Position = {0.0f, 1.0f, -5.0f};
    const BodyId ghost = world.CreateBody(ghostDesc);
    // The same shape as the ghost but of the kinematic kind, for contrast. Both start at z = -5,
    // out of the character's reach.
    const BodyId pusher =
        AddBox(world, {3.0f, 1.0f, -5.0f}, {0.3f, 0.3f, 0.3f}, BodyKind::Kinematic);
    BodyDesc volume;
    volume.Shape = ColliderShape::MakeBox({1.0f, 1.0f, 0.4f});
    volume.IsTrigger = true;
    volume.Position = {-3.0f, 1.0f, 1.0f};  // beside the wall, where the character walks
    const BodyId trigger = world.CreateBody(volume);
    world.Step(FixedStep);
    world.DrainCollisionBegins();

    std::vector<CollisionBegin> collisions;
    std::vector<TriggerEnter> entries;
    const auto step = [&] {
        world.Step(FixedStep);
        for (const CollisionBegin& e : world.DrainCollisionBegins()) {
            collisions.push_back(e);
        }
        for (const TriggerEnter& e : world.DrainTriggerEnters()) {
            entries.push_back(e);
        }
    };
    for (int frame = 0; frame < 40; ++frame) {
        world.MoveCharacter(character, {0.0f, -0.1f, 0.1f});  // into the wall
        step();
    }
    EXPECT_EQ(CountBetween(collisions, wall, character), 0);
    // Moving still notices the wall; the setting silences the event, not the blocking.
    EXPECT_TRUE(HasFlags(world.GetCollisionFlags(character), CollisionFlags::Sides))
        << "the wall still stops the character";

    const glm::vec3 at = world.GetPosition(character);
    // At 0.7 from the character's axis, a half extent of 0.3 leaves an overlap of 0.1 with the
    // capsule. The pusher is placed just as deep on another side, so only the kinds differ.
    world.SetPose(ghost, at + glm::vec3(0.0f, -0.5f, -0.7f), Identity);
    world.SetPose(pusher, at + glm::vec3(0.7f, -0.5f, 0.0f), Identity);
    step();
    // A second step with nothing moved would show a begin reported twice.
    step();
    EXPECT_EQ(CountBetween(collisions, ghost, character), 1);
    EXPECT_EQ(CountBetween(collisions, pusher, character), 0);

    for (int frame = 0; frame < 60; ++frame) {
        // The trigger spans x = -4 to -2, and 60 moves of 0.1 cover 6, so the character goes in
        // and out again.
        world.MoveCharacter(character, {-0.1f, -0.1f, 0.0f});  // through the trigger
        step();
    }
    EXPECT_EQ(CountEntries(entries, trigger, character), 1);
}

}  // namespace
}  // namespace Engine
