/*
 * Follows the puzzle pieces from being scattered over spawn points, through the inventory, into
 * the door that opens with the fifth, and checks the saved progress along the way. PuzzleScene
 * writes the scene as JSON for a chosen number of points, and ItemsWorld loads it, optionally
 * after a test has edited the progress to imitate a restart. A piece's saved state moves from
 * InMansion to InInventory to Inserted. PickUp has to come before InsertCarried, which inserts
 * just what the inventory holds.
 */
#include <set>
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "game/interaction/Inventory.h"
#include "game/interaction/PuzzleDoor.h"
#include "game/interaction/PuzzlePiece.h"
#include "tests/game/ItemsWorld.h"

using namespace ProjectGrimhalde;
using GrimhaldeTest::ItemsWorld;

namespace {

/// The puzzle door with its five pieces, `points` spawn points in a row (each turned a little
/// more) and the spawner over them, the player's inventory.
std::string PuzzleScene(int points) {
    std::string list;
    std::string references;
    for (int i = 0; i < points; ++i) {
        // Doubled braces come out of fmt as single ones, and the comma goes in front of every
        // entry but the first because JSON allows none at the end. Point_2, for example, gets x 3
        // and a turn of 40 degrees, so a piece lying at the wrong point shows in both position and
        // rotation.
        list += fmt::format(R"({}{{"name": "Point_{}", "transform": {{"position": [{}, 0.02, 4],
                                "rotation": [90, {}, 0]}}}})",
                            i == 0 ? "" : ",", i, i * 1.5, i * 20);
        references += fmt::format(R"({}"Points/Point_{}")", i == 0 ? "" : ",", i);
    }
    return fmt::format(R"(
        {{"name": "Holder", "components": [{{"type": "Inventory"}}]}},
        {{"prefab": "prefabs/PuzzleDoor.json", "overrides": {{"name": "PuzzleDoor"}}}},
        {{"name": "Points", "children": [{}]}},
        {{"name": "Spawner", "components": [{{"type": "PuzzlePieceSpawner", "fields": {{
            "_pieces": ["PuzzleDoor/PuzzlePiece_4", "PuzzleDoor/PuzzlePiece_5",
                        "PuzzleDoor/PuzzlePiece_6", "PuzzleDoor/PuzzlePiece_7",
                        "PuzzleDoor/PuzzlePiece_8"],
            "_spawnPoints": [{}]}}}}]}})",
                       list, references);
}

// Save file keys in piece order: entry i belongs to PuzzlePiece_(i + 4). Indices below follows the
// same order, so one counter can walk both.
const char* const States[] = {"PuzzlePiece4State", "PuzzlePiece5State", "PuzzlePiece6State",
                              "PuzzlePiece7State", "PuzzlePiece8State"};
const char* const Indices[] = {"PuzzlePiece4PosIndex", "PuzzlePiece5PosIndex",
                               "PuzzlePiece6PosIndex", "PuzzlePiece7PosIndex",
                               "PuzzlePiece8PosIndex"};

class Puzzle : public testing::Test {
protected:
    // Takes the number in the object's name, 4 to 8, not a position in a list.
    PuzzlePiece& Piece(int n) { return _items.Get<PuzzlePiece>(fmt::format("PuzzlePiece_{}", n)); }
    PuzzleDoor& Door() { return _items.Get<PuzzleDoor>("PuzzleDoor"); }
    Inventory& Held() { return _items.Get<Inventory>("Holder"); }
    // Reads the collider on the object itself and needs one to be there. Hittable and Shown are
    // separate: an inserted piece is shown but cannot be hit.
    static bool Hittable(Engine::Component& c) {
        return c.GetGameObject().GetComponent<Engine::Collider>()->Enabled();
    }
    static bool Shown(Engine::Component& c) {
        return c.GetGameObject().GetComponent<Engine::MeshRenderer>()->Enabled();
    }
    /// As the interaction button does it: the piece acts, then goes into the inventory.
    void PickUp(int n) {
        Piece(n).Interact(
            [&](Engine::Component& piece) { Held().AddItem(static_cast<PuzzlePiece&>(piece)); });
    }
    void InsertCarried() {
        // Takes the pieces out one at a time until none is left under that name, and hands them to
        // the door directly without a press on it. The door may open during the last pass.
        while (Held().IsCointains("PuzzlePiece")) {
            Door().InsertPiece(*dynamic_cast<PuzzlePiece*>(Held().RemoveItem("PuzzlePiece")));
        }
    }

    ItemsWorld _items;
};

TEST_F(Puzzle, ANewGameScattersTheFivePiecesOverDistinctPointsWithoutSaving) {
    // Seeded before Load, because the scatter draws its points while the scene loads. The fixed
    // seed makes the draw repeatable.
    Engine::Random::Seed(7);
    _items.Load(PuzzleScene(8));
    std::set<int> indices;
    for (int n = 4; n <= 8; ++n) {
        // Picks the progress field for piece n, so 4 reads fields[0] and 8 reads fields[4]. The
        // pointer leads into the live progress and its value is copied at once.
        const int index = *[&]() -> int* {
            SavableData& p = _items.Progress();
            int* fields[] = {&p.PuzzlePiece4PosIndex, &p.PuzzlePiece5PosIndex,
                             &p.PuzzlePiece6PosIndex, &p.PuzzlePiece7PosIndex,
                             &p.PuzzlePiece8PosIndex};
            return fields[n - 4];
        }();
        ASSERT_GE(index, 0);
        ASSERT_LT(index, 8);
        indices.insert(index);
        const Engine::Transform& point =
            _items.Object(fmt::format("Point_{}", index)).GetTransform();
        EXPECT_EQ(Piece(n).GetTransform().Parent(), &point);
        EXPECT_LT(glm::distance(Piece(n).GetTransform().Position(), point.Position()), 1e-4f);
        EXPECT_GT(std::abs(glm::dot(Piece(n).GetTransform().Rotation(), point.Rotation())), 0.9999f)
            << "lying as the point lies";
    }
    // A set drops duplicates, so five entries prove that no two pieces share a point.
    EXPECT_EQ(indices.size(), 5u);
    EXPECT_TRUE(_items.SaveFile().is_null()) << "the scatter does not save";
    // The file holds "" and 99 until the next save of anyone.
    SaveLoadSystem::Instance()->Save();
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(_items.SaveFile()[States[i]], "InMansion");
        EXPECT_NE(_items.SaveFile()[Indices[i]], 99);
    }
}

TEST_F(Puzzle, ContinuingPutsEachPieceBackAtItsSavedPoint) {
    _items.Load(PuzzleScene(8), [](SavableData& progress) {
        // Marks the run as a continued one, so pieces go by their saved state and index instead of
        // being scattered anew.
        progress.HasProgress = true;
        progress.PuzzlePiece4State = "InMansion";
        progress.PuzzlePiece4PosIndex = 6;
        progress.PuzzlePiece5State = "InMansion";
        progress.PuzzlePiece5PosIndex = 1;
        progress.PuzzlePiece7State = "";  // never scattered: stays in the door
    });
    const Engine::Transform& six = _items.Object("Point_6").GetTransform();
    EXPECT_EQ(Piece(4).GetTransform().Parent(), &six);
    // Point_6 is turned by 6 * 20 = 120 degrees, so a piece that was moved there without taking
    // the rotation would fail here.
    EXPECT_GT(std::abs(glm::dot(Piece(4).GetTransform().Rotation(), six.Rotation())), 0.9999f);
    EXPECT_EQ(Piece(5).GetTransform().Parent(), &_items.Object("Point_1").GetTransform());
    EXPECT_EQ(Piece(7).GetTransform().Parent(), &Door().GetTransform());
    EXPECT_TRUE(Hittable(Piece(7)))
        << "a piece the scatter did not reach can be picked from the door";
}

TEST_F(Puzzle, ASavedIndexWithNoSuchPointLeavesThePieceInTheDoorWithAWarning) {
    // The capture has to exist before Load, since the warning is logged while the scene loads.
    // With eight points the valid indices are 0 to 7, so 42 has no point.
    Engine::LogCapture log;
    _items.Load(PuzzleScene(8), [](SavableData& progress) {
        progress.HasProgress = true;
        progress.PuzzlePiece5State = "InMansion";
        progress.PuzzlePiece5PosIndex = 42;
    });
    EXPECT_EQ(Piece(5).GetTransform().Parent(), &Door().GetTransform());
    EXPECT_TRUE(log.Contains("warning", "PuzzlePiece_5"));
}

TEST_F(Puzzle, FewerPointsThanPiecesPlacesWhatFitsAndLogsAnError) {
    Engine::LogCapture log;
    _items.Load(PuzzleScene(3));
    int scattered = 0;
    for (int n = 4; n <= 8; ++n) {
        // A piece that found no point is still a child of the door, so a different parent means it
        // was scattered.
        scattered += Piece(n).GetTransform().Parent() != &Door().GetTransform() ? 1 : 0;
    }
    EXPECT_EQ(scattered, 3);
    // Points are handed out in piece order, so with three of them PuzzlePiece_7 is the first to go
    // without, and its progress keeps its starting values.
    EXPECT_EQ(_items.Progress().PuzzlePiece7State, "") << "the fourth piece stays in the door";
    EXPECT_EQ(_items.Progress().PuzzlePiece7PosIndex, 99);
    EXPECT_TRUE(log.Contains("error", "3 spawn points for 5 pieces"));
}

TEST_F(Puzzle, APickedUpPieceIsSavedInTheInventoryBeforeTheInventoryCountsIt) {
    _items.Load(PuzzleScene(8));
    bool savedFirst = false;
    Piece(6).Interact([&](Engine::Component& piece) {
        // Read inside the callback, which is where the inventory gets the piece, so the state must
        // already be in the file by then. The flag starts false, so a callback that did not run
        // would fail the test too.
        savedFirst = _items.SaveFile()["PuzzlePiece6State"] == "InInventory";
        Held().AddItem(static_cast<PuzzlePiece&>(piece));
    });
    EXPECT_TRUE(savedFirst);
    EXPECT_FALSE(Shown(Piece(6)));
    EXPECT_FALSE(Hittable(Piece(6)));
    EXPECT_EQ(Held().Items().size(), 1u);
}

TEST_F(Puzzle, ThreeThenTwoOpenTheDoorInsideTheSecondPressesLastInsertion) {
    _items.Load(PuzzleScene(8));
    for (int n : {4, 5, 6}) {
        PickUp(n);
    }
    InsertCarried();
    EXPECT_EQ(Door().InsertedCount(), 3u);
    EXPECT_FALSE(_items.Progress().IsPuzzleDoorOpened);
    for (int n : {4, 5, 6}) {
        EXPECT_EQ(Piece(n).GetTransform().Parent(), &Door().GetTransform());
        // PositionInPuzzleDoor is compared in world space, so the piece has to sit in its own
        // place and not merely be a child of the door.
        EXPECT_LT(
            glm::distance(Piece(n).GetTransform().Position(), Piece(n).PositionInPuzzleDoor()),
            1e-4f);
        EXPECT_TRUE(Shown(Piece(n)));
        EXPECT_FALSE(Hittable(Piece(n)));
    }
    PickUp(7);
    PickUp(8);
    std::string stateWhenOpened;
    // The handler notes the state of piece 8 at the moment of opening. It is still InInventory
    // there and becomes Inserted before InsertPiece returns, so a listener of OnOpen cannot count
    // on all five being recorded.
    Door().OnOpen().SubscribeCallable(
        this, [&] { stateWhenOpened = _items.Progress().PuzzlePiece8State; });
    InsertCarried();
    EXPECT_EQ(stateWhenOpened, "InInventory") << "the door opens before the fifth is recorded";
    EXPECT_FALSE(Hittable(Door()));
    // Read after the whole insertion, when the door's flag and all five states have reached the
    // file without a separate save.
    const nlohmann::json file = _items.SaveFile();
    EXPECT_TRUE(file["IsPuzzleDoorOpened"].get<bool>());
    for (const char* state : States) {
        EXPECT_EQ(file[state], "Inserted") << state;
    }
    // The animator needs a frame to enter the opening state. IsOpened follows later, from the
    // clip, whereas the saved IsPuzzleDoorOpened was already set by the last insertion.
    _items.Step();
    EXPECT_TRUE(Door().GetGameObject().GetComponent<Engine::Animator>()->IsInState("Door Opening"));
    _items.Run(2.5f);
    EXPECT_TRUE(Door().IsOpened()) << "the opening clip's hook";
    // The absolute value accepts either sign of the quaternion, as -120 and 240 degrees are the
    // same turn.
    EXPECT_GT(std::abs(glm::dot(Door().GetTransform().LocalRotation(),
                                Engine::Math::EulerToQuat({0.0f, -120.0f, 0.0f}))),
              0.9999f);
}

TEST_F(Puzzle, RestartingWithThreeInsertedPutsThemBackAndTheDoorStaysShut) {
    _items.Load(PuzzleScene(8), [](SavableData& progress) {
        progress.HasProgress = true;
        progress.PuzzlePiece4State = "Inserted";
        progress.PuzzlePiece6State = "Inserted";
        progress.PuzzlePiece8State = "Inserted";
        progress.PuzzlePiece5State = "InInventory";
        progress.PuzzlePiece7State = "InMansion";
        progress.PuzzlePiece7PosIndex = 2;
    });
    // Loading puts the three recorded pieces back and counts them, but opening takes all five, so
    // the door can still be hit and its flag stays false.
    EXPECT_EQ(Door().InsertedCount(), 3u);
    EXPECT_FALSE(_items.Progress().IsPuzzleDoorOpened);
    EXPECT_TRUE(Hittable(Door()));
    // A piece saved as carried returns as a child of the object that holds the inventory.
    EXPECT_EQ(Piece(5).GetTransform().Parent(), &Held().GetTransform());
    EXPECT_EQ(Piece(7).GetTransform().Parent(), &_items.Object("Point_2").GetTransform());
}

TEST_F(Puzzle, RestartingWithTheDoorOpenLeavesItOpenAndItsPiecesOutOfReach) {
    _items.Load(PuzzleScene(8), [](SavableData& progress) {
        progress.HasProgress = true;
        progress.IsPuzzleDoorOpened = true;
        for (std::string* state :
             {&progress.PuzzlePiece4State, &progress.PuzzlePiece5State, &progress.PuzzlePiece6State,
              &progress.PuzzlePiece7State, &progress.PuzzlePiece8State}) {
            *state = "Inserted";
        }
    });
    _items.Run(0.3f);
    // With the animator off, the open angle comes from the loading and not from a clip being
    // played, and no clip can overwrite it.
    EXPECT_FALSE(Door().GetGameObject().GetComponent<Engine::Animator>()->Enabled());
    EXPECT_GT(std::abs(glm::dot(Door().GetTransform().LocalRotation(),
                                Engine::Math::EulerToQuat({0.0f, -120.0f, 0.0f}))),
              0.9999f);
    EXPECT_FALSE(Hittable(Door()));
    for (int n = 4; n <= 8; ++n) {
        EXPECT_FALSE(Hittable(Piece(n))) << n;
    }
    // An open door does not count its pieces again, so the count is 0 here, unlike the 3 after a
    // restart with a shut door.
    EXPECT_EQ(Door().InsertedCount(), 0u) << "nothing is inserted again";
}

TEST_F(Puzzle, APressAtTheDoorOnlyRattlesIt) {
    _items.Load(PuzzleScene(8));
    int opened = 0;
    int calls = 0;
    Door().OnOpen().SubscribeCallable(this, [&] { ++opened; });
    // The press reaches the callback exactly once but inserts nothing by itself, so OnOpen stays
    // silent and the lock holds.
    Door().Interact([&](Engine::Component&) { ++calls; });
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(Door().GetLockingMechanism()->IsLocked());
}

}  // namespace
