/*
 * Drives a character through small physics scenes, mostly one MoveCharacter call per frame, and
 * checks where it ends and what the move reports. The tests build a world, add a floor and any
 * obstacles, add the character and, except in the fall cases, call Settle before the moves under
 * test, because later checks compare with RestHeight or a recorded pose. Walking moves pair a
 * sideways part with the downward FrameFall, which keeps the character pressed to the ground.
 * Positions are read straight after a move, so a move has to take effect without Step; Step is
 * called only where the simulation itself matters. Tables of falls, steps, slopes and world
 * changes each feed one shared test body.
 */
#include <cmath>

#include <gtest/gtest.h>
#include <glm/gtc/constants.hpp>

#include "engine/physics/PhysicsWorld.h"
#include "tests/physics/PhysicsTestScene.h"

namespace Engine {
namespace {

using PhysicsTest::AddBox;
using PhysicsTest::AddCharacter;
using PhysicsTest::AddFloor;
using PhysicsTest::DefaultCharacterSettings;
using PhysicsTest::RestHeight;
using PhysicsTest::Settle;

/// A gravity displacement of one 60 Hz frame, well over what the snap needs.
constexpr float FrameFall = -0.1f;

// The 200 moves ask for 20 m of descent in total. Height and flags are checked on every frame, so
// a slow sink or a single ungrounded frame fails at once instead of being hidden by a good final
// position.
TEST(CharacterController, StaysOnTheFloorUnderConstantDownwardMoves) {
    PhysicsWorld world;
    AddFloor(world);
    const CharacterSettings settings = DefaultCharacterSettings();
    const BodyId character = AddCharacter(world, {0.0f, 1.5f, 0.0f}, settings);
    Settle(world, character);

    for (int frame = 0; frame < 200; ++frame) {
        const CharacterMoveResult result = world.MoveCharacter(character, {0.0f, FrameFall, 0.0f});
        ASSERT_TRUE(result.IsGrounded) << "frame " << frame;
        ASSERT_TRUE(HasFlags(result.Flags, CollisionFlags::Below));
        ASSERT_NEAR(world.GetPosition(character).y, RestHeight(settings), 0.01f);
    }
    // The world keeps its own grounded state, which has to agree with the result of the last move.
    EXPECT_TRUE(world.IsGrounded(character));
}

// One fall onto a floor. The expected rest height is the same for every thickness, so the floor's
// top must stay at y = 0 while only its underside moves.
struct FallCase {
    const char* Name;
    float Drop;  ///< Metres fallen in one Move.
    float FloorHalfThickness;
};

class CharacterFallCases : public testing::TestWithParam<FallCase> {};

// Settle is left out here: the character starts in the air with its centre at y = 3, and the
// single move has to do the whole fall and the landing.
TEST_P(CharacterFallCases, LandsOnAThinFloorInOneLongFrame) {
    const FallCase& c = GetParam();
    PhysicsWorld world;
    AddFloor(world, 0.0f, c.FloorHalfThickness);
    const CharacterSettings settings = DefaultCharacterSettings();
    const BodyId character = AddCharacter(world, {0.0f, 3.0f, 0.0f}, settings);

    // Unhindered, a drop of 5 would put the centre at 3 - 5 = -2 and a drop of 50 at -47, both far
    // below the slab. A check of the end position alone would find no overlap, so the path between
    // has to be tested.
    const CharacterMoveResult result = world.MoveCharacter(character, {0.0f, -c.Drop, 0.0f});

    EXPECT_TRUE(result.IsGrounded);
    EXPECT_NEAR(world.GetPosition(character).y, RestHeight(settings), 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Physics, CharacterFallCases,
                         testing::Values(
                             // 0.25 s of falling after about two seconds in the air (20 m/s).
                             FallCase{"QuarterSecondAtTwentyMetresPerSecond", 5.0f, 0.05f},
                             FallCase{"FiftyMetresThroughAThinSlab", 50.0f, 0.01f},
                             FallCase{"QuarterSecondOntoThickFloor", 5.0f, 0.5f}),
                         [](const testing::TestParamInfo<FallCase>& info) {
                             // GoogleTest puts this name into the test's full name, so it must be
                             // unique in the suite and free of spaces and punctuation.
                             return std::string(info.param.Name);
                         });

// Walks diagonally into a wall. The blocked z part must be dropped while the x part carries on,
// and the character has to stay grounded throughout. The wall reaches from x = -20 to 20, so 6 m
// of sliding never runs off its end.
TEST(CharacterController, StopsAtAWallAndSlidesAlongIt) {
    PhysicsWorld world;
    AddFloor(world);
    // The wall's face is at z = 2.5.
    AddBox(world, {0.0f, 2.0f, 3.0f}, {20.0f, 2.0f, 0.5f});
    const CharacterSettings settings = DefaultCharacterSettings();
    const BodyId character = AddCharacter(world, {0.0f, 1.5f, 0.0f}, settings);
    Settle(world, character);

    bool touchedSides = false;
    for (int frame = 0; frame < 60; ++frame) {
        const CharacterMoveResult result = world.MoveCharacter(character, {0.1f, FrameFall, 0.1f});
        // One touching frame is enough. The flag is gathered over the whole walk because a frame
        // that merely slides along the wall need not report a side hit.
        touchedSides = touchedSides || HasFlags(result.Flags, CollisionFlags::Sides);
        ASSERT_TRUE(result.IsGrounded) << "frame " << frame;
    }

    const glm::vec3 position = world.GetPosition(character);
    // The capsule's centre stops one radius plus the skin gap short of the wall's face.
    const float contactZ = 2.5f - settings.Radius - settings.SkinWidth;
    EXPECT_TRUE(touchedSides);
    // The bounds are uneven: going 1 mm too far means eating into the skin gap, whereas stopping
    // up to 2 cm short is accepted.
    EXPECT_LE(position.z, contactZ + 0.001f);
    EXPECT_GE(position.z, contactZ - 0.02f);
    // All 6 m of sideways motion survive the slide, less a little lost on first contact.
    EXPECT_NEAR(position.x, 6.0f, 0.05f);
    EXPECT_NEAR(position.y, RestHeight(settings), 0.01f);
}

// Two walls meet at right angles, with faces at z = 2.5 and x = 2.5. Sliding off one leads into
// the other, so the move must end up blocked on both axes without slipping through where they
// join.
TEST(CharacterController, StopsInACorner) {
    PhysicsWorld world;
    AddFloor(world);
    AddBox(world, {0.0f, 2.0f, 3.0f}, {20.0f, 2.0f, 0.5f});
    AddBox(world, {3.0f, 2.0f, 0.0f}, {0.5f, 2.0f, 20.0f});
    const CharacterSettings settings = DefaultCharacterSettings();
    const BodyId character = AddCharacter(world, {0.0f, 1.5f, 0.0f}, settings);
    Settle(world, character);

    // Unhindered, the walk would cover 8 m in x and 10.4 m in z, well past both faces. The faster
    // z part reaches its wall first, and the slide along it then brings the character to the
    // second wall.
    for (int frame = 0; frame < 80; ++frame) {
        world.MoveCharacter(character, {0.1f, FrameFall, 0.13f});
    }

    const glm::vec3 position = world.GetPosition(character);
    // Both faces lie at 2.5 on their own axis, so one contact value serves x and z.
    const float contact = 2.5f - settings.Radius - settings.SkinWidth;
    EXPECT_NEAR(position.x, contact, 0.02f);
    EXPECT_NEAR(position.z, contact, 0.02f);
}

// StepOffset replaces the default setting for the case, and ExpectClimb selects which set of
// checks applies.
struct StepCase {
    const char* Name;
    float StepHeight;
    float StepOffset;
    bool ExpectClimb;
};

class CharacterStepCases : public testing::TestWithParam<StepCase> {};

// The step stands on the floor: its centre and half height are both StepHeight / 2, so a height of
// 0.2 gives a box from y = 0 to 0.2. It runs from z = 2 to 12, long enough that a climber is still
// on top when the walk ends.
TEST_P(CharacterStepCases, ClimbsOnlyStepsWithinTheStepOffset) {
    const StepCase& c = GetParam();
    PhysicsWorld world;
    AddFloor(world);
    // The step's front face is at z = 2.
    AddBox(world, {0.0f, c.StepHeight * 0.5f, 7.0f}, {5.0f, c.StepHeight * 0.5f, 5.0f});
    CharacterSettings settings = DefaultCharacterSettings();
    settings.StepOffset = c.StepOffset;
    const BodyId character = AddCharacter(world, {0.0f, 1.5f, 0.0f}, settings);
    Settle(world, character);

    // Fifty moves of 0.1 ask for 5 m. A climber ends near z = 5, and the check for more than 4
    // leaves room for distance lost at the edge.
    for (int frame = 0; frame < 50; ++frame) {
        world.MoveCharacter(character, {0.0f, FrameFall, 0.1f});
    }

    const glm::vec3 position = world.GetPosition(character);
    if (c.ExpectClimb) {
        EXPECT_GT(position.z, 4.0f);
        // The step's top is the new ground, so the usual rest height is measured from there.
        EXPECT_NEAR(position.y, c.StepHeight + RestHeight(settings), 0.01f);
        EXPECT_TRUE(world.IsGrounded(character));
    } else {
        // The rounded bottom may reach over the edge a little, but the capsule stays below.
        EXPECT_LT(position.z, 2.0f);
        EXPECT_NEAR(position.y, RestHeight(settings), 0.01f);
        EXPECT_TRUE(world.IsGrounded(character));
    }
}

INSTANTIATE_TEST_SUITE_P(Physics, CharacterStepCases,
                         testing::Values(StepCase{"LowStepIsClimbed", 0.2f, 0.3f, true},
                                         StepCase{"StepAtTheLimitIsClimbed", 0.29f, 0.3f, true},
                                         StepCase{"HighStepBlocks", 0.4f, 0.3f, false},
                                         StepCase{"NoStepOffsetBlocks", 0.2f, 0.0f, false}),
                         [](const testing::TestParamInfo<StepCase>& info) {
                             return std::string(info.param.Name);
                         });

// AngleDegrees is measured up from the horizontal.
struct SlopeCase {
    const char* Name;
    float AngleDegrees;
    bool ExpectClimb;
};

class CharacterSlopeCases : public testing::TestWithParam<SlopeCase> {};

// The ramp is a triangle mesh rather than a box, so the slope limit is tested against triangle
// surfaces. Its foot touches the floor at z = 2, leaving no ledge for the step offset to deal
// with.
TEST_P(CharacterSlopeCases, ClimbsOnlySlopesWithinTheLimit) {
    const SlopeCase& c = GetParam();
    PhysicsWorld world;
    AddFloor(world);
    // A ramp of triangles rising from z = 2 at the given angle, 10 m long.
    const float angle = glm::radians(c.AngleDegrees);
    // The 10 m are measured along the slope. At 30 degrees the rise is 5 and the run about 8.66;
    // at 60 degrees the two swap.
    const float rise = 10.0f * std::sin(angle);
    const float run = 10.0f * std::cos(angle);
    BodyDesc ramp;
    ramp.Shape = ColliderShape::MakeTriangleMesh(
        {{-5, 0, 2}, {5, 0, 2}, {5, rise, 2 + run}, {-5, rise, 2 + run}}, {0, 1, 2, 0, 2, 3});
    world.CreateBody(ramp);
    const CharacterSettings settings = DefaultCharacterSettings();  // slope limit 45°
    const BodyId character = AddCharacter(world, {0.0f, 1.5f, 0.0f}, settings);
    Settle(world, character);

    // The walk asks for 6 m, 4 m of them beyond the foot of the ramp. At 30 degrees that is up to
    // 4 * tan(30°), about 2.3 m of height, so the check for a gain of 1 m has slack.
    for (int frame = 0; frame < 60; ++frame) {
        world.MoveCharacter(character, {0.0f, FrameFall, 0.1f});
    }

    const glm::vec3 position = world.GetPosition(character);
    if (c.ExpectClimb) {
        EXPECT_GT(position.y, RestHeight(settings) + 1.0f);
        EXPECT_TRUE(world.IsGrounded(character));
    } else {
        // A blocked character may ride up slightly on its rounded bottom, but its centre must not
        // get past the foot of the ramp.
        EXPECT_LT(position.y, RestHeight(settings) + 0.1f);
        EXPECT_LT(position.z, 2.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Physics, CharacterSlopeCases,
                         testing::Values(SlopeCase{"GentleRampIsWalkable", 30.0f, true},
                                         SlopeCase{"SteepRampBlocks", 60.0f, false},
                                         SlopeCase{"VerySteepRampBlocks", 75.0f, false}),
                         [](const testing::TestParamInfo<SlopeCase>& info) {
                             return std::string(info.param.Name);
                         });

// The upward move is longer than the headroom, so it must be cut short at the ceiling and reported
// as a hit above.
TEST(CharacterController, HitsItsHeadOnACeiling) {
    PhysicsWorld world;
    AddFloor(world);
    AddBox(world, {0.0f, 3.5f, 0.0f}, {5.0f, 0.5f, 5.0f});  // underside at y = 3
    const CharacterSettings settings = DefaultCharacterSettings();
    const BodyId character = AddCharacter(world, {0.0f, 1.5f, 0.0f}, settings);
    Settle(world, character);

    const CharacterMoveResult result = world.MoveCharacter(character, {0.0f, 2.0f, 0.0f});

    EXPECT_TRUE(HasFlags(result.Flags, CollisionFlags::Above));
    // RestHeight is the distance from a surface to the centre, skin gap included. The same
    // distance taken down from the ceiling at 3 gives the stopping height.
    EXPECT_NEAR(world.GetPosition(character).y, 3.0f - RestHeight(settings), 0.01f);
}

// Both worlds are built by the same calls in the same order and differ in one setting, so any
// difference in position or flags comes from that setting.
TEST(CharacterController, MovesAlikeWhetherOrNotCollisionsNeedADynamicBody) {
    // Walls and floors form no contact pairs with the character in the second world; its
    // moves must come out the same to the bit.
    PhysicsWorld worlds[2];
    // Set before any body is added, so the whole scene is built under this rule.
    worlds[1].SetCollisionsNeedDynamicBody(true);
    BodyId characters[2];
    for (int i = 0; i < 2; ++i) {
        AddFloor(worlds[i]);
        AddBox(worlds[i], {0.0f, 1.0f, 3.0f}, {2.0f, 1.0f, 0.3f});   // a wall ahead
        AddBox(worlds[i], {-3.0f, 0.1f, 0.0f}, {1.0f, 0.1f, 1.0f});  // a low step to the left
        characters[i] = AddCharacter(worlds[i], {0.0f, 1.5f, 0.0f});
        Settle(worlds[i], characters[i]);
    }
    // Each move is repeated for 40 frames. The first asks for 4 m forward, past the wall's face at
    // z = 2.7. The fourth asks for 8 m upwards and the last for only 4 m down again, so moves in
    // the air are compared as well as moves on the ground.
    const glm::vec3 moves[] = {{0.0f, FrameFall, 0.1f},
                               {-0.07f, FrameFall, 0.07f},
                               {-0.1f, FrameFall, 0.0f},
                               {0.0f, 0.2f, 0.0f},
                               {0.05f, FrameFall, -0.1f}};
    for (const glm::vec3& move : moves) {
        for (int frame = 0; frame < 40; ++frame) {
            CharacterMoveResult results[2];
            for (int i = 0; i < 2; ++i) {
                results[i] = worlds[i].MoveCharacter(characters[i], move);
                // Stepping between moves lets the differing contact pairs take part in the
                // simulation, where they could disturb the next move.
                worlds[i].Step(0.02f);
            }
            // The comparison is exact, with no tolerance. It stops at the first difference,
            // because later frames start from these positions and would only repeat it.
            ASSERT_EQ(worlds[0].GetPosition(characters[0]), worlds[1].GetPosition(characters[1]))
                << "frame " << frame;
            ASSERT_EQ(results[0].Flags, results[1].Flags);
            ASSERT_EQ(results[0].IsGrounded, results[1].IsGrounded);
        }
    }
}

// Apply is a plain function pointer, so the lambdas in the table cannot capture; whatever they
// change has to come in through the parameters.
struct WorldChange {
    const char* Name;
    void (*Apply)(PhysicsWorld& world, BodyId floor, BodyId box);
};

class CharacterStandingStillCases : public testing::TestWithParam<WorldChange> {};

// A character standing still repeats the same move; a change anywhere in the world must still
// reach it on the next one.
TEST_P(CharacterStandingStillCases, AChangedWorldIsFeltOnTheNextSameMove) {
    PhysicsWorld world;
    world.SetCollisionsNeedDynamicBody(true);
    BodyDesc floorDesc;
    floorDesc.Shape = ColliderShape::MakeBox({50.0f, 0.5f, 50.0f});
    floorDesc.Position = {0.0f, -0.5f, 0.0f};
    // The floor is built by hand to give it a layer of its own. The layer cases can then switch
    // off the pair 0 and 3, the character being on layer 0, without touching other pairs.
    floorDesc.Layer = 3;
    const BodyId floor = world.CreateBody(floorDesc);
    // Starts at z = 5.5 to 6.5, out of the character's reach until a case moves it.
    const BodyId box = AddBox(world, {0.0f, 1.0f, 6.0f}, {0.5f, 0.5f, 0.5f}, BodyKind::Kinematic);
    const BodyId character = AddCharacter(world, {0.0f, 1.5f, 0.0f});
    Settle(world, character);
    const glm::vec3 still{0.0f, FrameFall, 0.0f};
    // These frames let the last small corrections die out before the resting position is recorded.
    for (int frame = 0; frame < 5; ++frame) {
        world.MoveCharacter(character, still);
        world.Step(0.02f);
    }
    const glm::vec3 rest = world.GetPosition(character);
    // Shows that the position is repeated exactly while nothing changes. Without this, the final
    // inequality could pass through mere drift.
    for (int frame = 0; frame < 5; ++frame) {
        ASSERT_TRUE(world.MoveCharacter(character, still).IsGrounded);
        world.Step(0.02f);
        ASSERT_EQ(world.GetPosition(character), rest) << "standing still stays put";
    }

    GetParam().Apply(world, floor, box);
    world.Step(0.02f);
    world.MoveCharacter(character, still);

    // Only a difference is asked for, as the cases act in different directions: losing the floor
    // lets the character drop, while an overlapping box pushes it aside.
    EXPECT_NE(world.GetPosition(character), rest);
}

INSTANTIATE_TEST_SUITE_P(
    Physics, CharacterStandingStillCases,
    testing::Values(
        WorldChange{"ABodyMovedIntoIt",
                    [](PhysicsWorld& world, BodyId, BodyId box) {
                        world.SetPose(box, {0.0f, 1.0f, 0.8f}, glm::quat(1, 0, 0, 0));
                    }},
        WorldChange{"TheFloorDisabled", [](PhysicsWorld& world, BodyId floor,
                                           BodyId) { world.SetEnabled(floor, false); }},
        WorldChange{"TheFloorDestroyed",
                    [](PhysicsWorld& world, BodyId floor, BodyId) { world.DestroyBody(floor); }},
        WorldChange{"TheFloorMovedDown",
                    [](PhysicsWorld& world, BodyId floor, BodyId) {
                        // Lowers the floor's top from 0 to -0.05. That is less than the 0.1 fall
                        // of one move, so the character can land on it again, 5 cm lower.
                        world.SetPose(floor, {0.0f, -0.55f, 0.0f}, glm::quat(1, 0, 0, 0));
                    }},
        WorldChange{
            "TheFloorsLayerNoLongerCollides",
            [](PhysicsWorld& world, BodyId, BodyId) { world.SetLayersCollide(0, 3, false); }},
        WorldChange{"TheFloorOnAnotherLayer",
                    [](PhysicsWorld& world, BodyId floor, BodyId) {
                        // Layer 4 must stop colliding with layer 0 as well, otherwise moving the
                        // floor there would change nothing for the character.
                        world.SetLayersCollide(0, 4, false);
                        world.SetLayer(floor, 4);
                    }},
        WorldChange{"TheFloorMadeATrigger", [](PhysicsWorld& world, BodyId floor,
                                               BodyId) { world.SetTrigger(floor, true); }},
        WorldChange{"ABodyAddedInsideIt",
                    [](PhysicsWorld& world, BodyId, BodyId) {
                        AddBox(world, {0.4f, 1.0f, 0.0f}, {0.3f, 0.3f, 0.3f});
                    }}),
    [](const testing::TestParamInfo<WorldChange>& info) { return std::string(info.param.Name); });

// The move has no sideways part, so any change in z can only come from resolving the overlap.
TEST(CharacterController, IsPushedOutOfAKinematicBodyMovedIntoIt) {
    PhysicsWorld world;
    AddFloor(world);
    const CharacterSettings settings = DefaultCharacterSettings();
    const BodyId character = AddCharacter(world, {0.0f, 1.5f, 0.0f}, settings);
    Settle(world, character);
    const BodyId pusher =
        AddBox(world, {0.0f, 1.0f, 5.0f}, {1.0f, 1.0f, 0.5f}, BodyKind::Kinematic);

    // Places the pusher over the character in one jump. No Step follows, so MoveCharacter has to
    // find and resolve the overlap by itself.
    world.SetPose(pusher, {0.0f, 1.0f, 0.8f}, glm::quat(1, 0, 0, 0));
    world.MoveCharacter(character, {0.0f, FrameFall, 0.0f});

    // The pusher's face is at z = 0.3; the character ends clear of it.
    EXPECT_LE(world.GetPosition(character).z, 0.3f - settings.Radius - settings.SkinWidth + 0.01f);
}

}  // namespace
}  // namespace Engine

namespace Engine {
namespace {

// The wall fills z = 1.5 to 2.5. With the pair switched off, a 4 m move must arrive in full; with
// it on again, the same move back must stop at the far face.
TEST(CharacterController, PassesThroughLayersItDoesNotCollideWith) {
    PhysicsWorld world;
    PhysicsTest::AddFloor(world);
    const BodyId wall = PhysicsTest::AddBox(world, {0.0f, 2.0f, 2.0f}, {5.0f, 2.0f, 0.5f});
    world.SetLayer(wall, 9);
    const BodyId character = PhysicsTest::AddCharacter(world, {0.0f, 1.5f, 0.0f});
    PhysicsTest::Settle(world, character);

    world.SetLayersCollide(0, 9, false);
    world.MoveCharacter(character, {0.0f, -0.1f, 4.0f});
    EXPECT_NEAR(world.GetPosition(character).z, 4.0f, 1e-3f);

    world.SetLayersCollide(0, 9, true);
    world.MoveCharacter(character, {0.0f, -0.1f, -4.0f});
    // The centre has to stay beyond the face at 2.5, which shows that the pair setting is read
    // anew for each move.
    EXPECT_GT(world.GetPosition(character).z, 2.5f);
}

// The character is moved by calls and not by forces, yet it must still act as a solid body for the
// simulation. The 100 steps cover 2 s, ample for the crate to fall and come to rest.
TEST(CharacterController, HoldsUpADynamicBodyDroppedOnIt) {
    PhysicsWorld world;
    PhysicsTest::AddFloor(world);
    const CharacterSettings settings = PhysicsTest::DefaultCharacterSettings();
    const BodyId character = PhysicsTest::AddCharacter(world, {0.0f, 1.5f, 0.0f}, settings);
    PhysicsTest::Settle(world, character);
    BodyDesc crate;
    crate.Shape = ColliderShape::MakeBox({0.2f, 0.2f, 0.2f});
    crate.Kind = BodyKind::Dynamic;
    crate.Position = {0.0f, 3.5f, 0.0f};
    const BodyId box = world.CreateBody(crate);

    for (int step = 0; step < 100; ++step) {
        world.MoveCharacter(character, {0.0f, -0.1f, 0.0f});
        world.Step(0.02f);
    }
    // It rests on the capsule's hull instead of falling through to the floor.
    const float top = world.GetPosition(character).y + settings.Height * 0.5f + settings.SkinWidth;
    // Compares the crate's centre with the top of the capsule plus skin. A resting crate has its
    // centre about 0.2 higher, while one that fell past would lie near y = 0.2 on the floor.
    EXPECT_GT(world.GetPosition(box).y, top);
}

}  // namespace
}  // namespace Engine
