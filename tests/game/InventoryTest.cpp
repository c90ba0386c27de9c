/*
 * Checks how held items are counted into the label's text and how the inventory keeps its items,
 * its label and the saved progress in step. The text is tested on bare names without a scene. The
 * rest loads a small scene with a holder, a label, keys and puzzle pieces, then adds and removes
 * items or lets the inventory restore them from progress prepared before it starts. The scene must
 * be loaded before the fixture's helpers are used, as they look objects up by name.
 */
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/ui/TextLabel.h"
#include "game/interaction/Inventory.h"
#include "game/interaction/InventoryDisplay.h"
#include "game/interaction/Key.h"
#include "game/interaction/PuzzlePiece.h"
#include "tests/game/ItemsWorld.h"

using namespace ProjectGrimhalde;
using GrimhaldeTest::ItemsWorld;

namespace {

/// An item that is only a name.
struct NamedItem final : IInventoryItem {
    explicit NamedItem(std::string name) : name(std::move(name)) {}
    std::string ItemName() const override { return name; }
    // Nothing to move: this item has no scene object, which is enough for counting names.
    void SetInventoryAsParent(Engine::Transform&) override {}
    std::string name;
};

// Text is compared exactly, including the spaces around line breaks.
struct LabelCase {
    const char* Name;
    std::vector<std::string> Items;
    const char* Text;
};

class InventoryLabel : public testing::TestWithParam<LabelCase> {};

// Done in two passes on purpose: the vector may move its items while it grows, so pointers are
// taken only once all of them are in place.
TEST_P(InventoryLabel, CountsPiecesAndKeys) {
    std::vector<NamedItem> items;
    for (const std::string& name : GetParam().Items) {
        items.emplace_back(name);
    }
    std::vector<IInventoryItem*> snapshot;
    for (NamedItem& item : items) {
        snapshot.push_back(&item);
    }
    EXPECT_EQ(InventoryDisplay::TextFor(snapshot), GetParam().Text);
}

// No counted item gives a single space, not an empty string. A kind with a count of zero is left
// out along with the separator, so one key alone reads "Keys: 1", while two pieces and a key give
// both counts with pieces first, whatever the order held. Names must match exactly: "puzzlepiece"
// adds nothing.
INSTANTIATE_TEST_SUITE_P(
    Texts, InventoryLabel,
    testing::Values(LabelCase{"Empty", {}, " "},
                    LabelCase{"OnePiece", {"PuzzlePiece"}, "Puzzles: 1"},
                    LabelCase{"TwoPiecesAndTheTrapdoorKey",
                              {"PuzzlePiece", "TrapdoorKey", "PuzzlePiece"},
                              "Puzzles: 2 \n \n Keys: 1"},
                    LabelCase{"TheTrapdoorKeyAlone", {"TrapdoorKey"}, "Keys: 1"},
                    LabelCase{"BothKeys", {"GrimhaldeRoom_Key", "TrapdoorKey"}, "Keys: 2"},
                    LabelCase{"OtherNamesCountNowhere", {"Lamp", "puzzlepiece"}, " "},
                    LabelCase{"TwelvePieces", std::vector<std::string>(12, "PuzzlePiece"),
                              "Puzzles: 12"}),
    [](const testing::TestParamInfo<LabelCase>& info) { return std::string(info.param.Name); });

// The player's holder with the inventory and its label, both keys and three pieces in the world.
const char* const InventoryScene = R"(
    {"name": "Holder", "components": [{"type": "Inventory", "fields": {"_display": "#display"}}]},
    {"name": "Label", "id": "display", "components": [
        {"type": "TextLabel"}, {"type": "InventoryDisplay", "fields": {"_GUIText": "#display"}}]},
    {"prefab": "prefabs/Key.json", "overrides": {"name": "TrapdoorKey",
        "components": {"Key": {"fields": {"_playersInventory": "Holder"}}}}},
    {"prefab": "prefabs/Key.json", "overrides": {"name": "GrimhaldeRoom_Key",
        "components": {"Key": {"fields": {"_playersInventory": "Holder"}}}}},
    {"prefab": "prefabs/PuzzlePiece.json", "overrides": {"name": "PuzzlePiece_4"}},
    {"prefab": "prefabs/PuzzlePiece.json", "overrides": {"name": "PuzzlePiece_5"}},
    {"prefab": "prefabs/PuzzlePiece.json", "overrides": {"name": "PuzzlePiece_6"}})";

// The helpers look their object up on each call and hold no pointers, so they work with whichever
// scene the test has loaded.
class InventoryTest : public testing::Test {
protected:
    Inventory& Held() { return _items.Get<Inventory>("Holder"); }
    std::string Label() { return _items.Get<Engine::TextLabel>("Label").Text(); }
    // Takes the number in the object's name; the shared scene has pieces 4, 5 and 6 only.
    PuzzlePiece& Piece(int n) {
        return _items.Get<PuzzlePiece>("PuzzlePiece_" + std::to_string(n));
    }

    ItemsWorld _items;
};

// Asking for or removing something that is not held is allowed: it answers false or null, and an
// empty name matches nothing.
TEST_F(InventoryTest, AnEmptyInventoryContainsNothingAndSetsItsLabelOnceAtStart) {
    _items.Load(InventoryScene);
    EXPECT_FALSE(Held().IsCointains("PuzzlePiece"));
    EXPECT_FALSE(Held().IsCointains(""));
    EXPECT_EQ(Label(), " ");
    EXPECT_EQ(Held().RemoveItem("PuzzlePiece"), nullptr);
}

// The object is called PuzzlePiece_4 but its item name is PuzzlePiece, and only the latter finds
// it.
TEST_F(InventoryTest, ItemsGoUnderItsTransformHiddenAndNamesAreCaseSensitive) {
    _items.Load(InventoryScene);
    Held().AddItem(Piece(4));
    EXPECT_EQ(Piece(4).GetTransform().Parent(), &Held().GetTransform());
    EXPECT_TRUE(Held().IsCointains("PuzzlePiece"));
    EXPECT_FALSE(Held().IsCointains("puzzlepiece"));
    EXPECT_FALSE(Held().IsCointains("PuzzlePiece_4")) << "items are told apart by item name";
    EXPECT_EQ(Label(), "Puzzles: 1");
}

// All pieces share one item name, so the name alone cannot pick one; the order of adding decides.
// Added as 5, 4, 6, the first to come out is 5, not the lowest number.
TEST_F(InventoryTest, RemovingAPieceTakesTheOneAddedFirst) {
    _items.Load(InventoryScene);
    for (int n : {5, 4, 6}) {
        Held().AddItem(Piece(n));
    }
    EXPECT_EQ(Held().RemoveItem("PuzzlePiece"), &Piece(5));
    EXPECT_EQ(Held().Items().size(), 2u);
    EXPECT_EQ(Label(), "Puzzles: 2");
    EXPECT_EQ(Piece(5).GetTransform().Parent(), &Held().GetTransform())
        << "a removed item stays where it is until its new owner moves it";
}

TEST_F(InventoryTest, AddingAKeySetsItsFlagAndWritesTheFile) {
    _items.Load(InventoryScene);
    // Removed after loading, so whatever is read below was written by adding the key.
    _items.RemoveSaveFile();
    Held().AddItem(_items.Get<Key>("GrimhaldeRoom_Key"));
    EXPECT_TRUE(_items.SaveFile()["HasGrimhaldeRoomKey"].get<bool>());
    EXPECT_FALSE(_items.SaveFile()["HasTrapdoorKey"].get<bool>());
    Held().AddItem(Piece(4));
    // The key went in first, yet the pieces lead: the label goes by kind, not by order of adding.
    EXPECT_EQ(Label(), "Puzzles: 1 \n \n Keys: 1");
}

// Clearing the flag does not depend on finding the key: the call returns null and still updates
// progress and file.
TEST_F(InventoryTest, RemovingAKeyNotHeldStillClearsItsFlagAndWritesTheFile) {
    _items.Load(InventoryScene);
    _items.Progress().HasTrapdoorKey = true;  // in memory only
    // The flag is already true in memory here, so a false in the new file shows that it was
    // written after the flag was cleared.
    _items.RemoveSaveFile();
    Held().AddItem(Piece(4));
    EXPECT_EQ(Held().RemoveItem("TrapdoorKey"), nullptr);
    EXPECT_FALSE(_items.Progress().HasTrapdoorKey);
    ASSERT_TRUE(_items.SaveFile().is_object()) << "the file was written";
    EXPECT_FALSE(_items.SaveFile()["HasTrapdoorKey"].get<bool>());
    EXPECT_EQ(Label(), "Puzzles: 1") << "nothing found: the label is not refreshed";
}

// Of the three pieces only the one saved as "InInventory" comes back; "Inserted" and "InMansion"
// stay out. The key leads the list because keys are restored before pieces.
TEST_F(InventoryTest, StartingRestoresTheKeysThenThePiecesInThatOrder) {
    _items.Load(InventoryScene, [](SavableData& progress) {
        progress.HasTrapdoorKey = true;
        progress.IsTrapdoorKeyPickuped = true;
        progress.PuzzlePiece6State = "InInventory";
        progress.PuzzlePiece4State = "Inserted";
        progress.PuzzlePiece5State = "InMansion";
    });
    const std::vector<IInventoryItem*> items = Held().Items();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0], &_items.Get<Key>("TrapdoorKey"));
    EXPECT_EQ(items[1], &Piece(6));
    EXPECT_EQ(Label(), "Puzzles: 1 \n \n Keys: 1");
    EXPECT_TRUE(_items.SaveFile()["HasTrapdoorKey"].get<bool>()) << "the restored key saves again";
}

// The three middle flags are the saved progress; Restored is the expected outcome.
struct RoomKeyCase {
    const char* Name;
    bool PickedUp;
    bool Carried;
    bool DoorOpened;
    bool Restored;
};

// googletest finds this by argument type, so it must stay in the same namespace as the struct;
// failures then show the case's name instead of raw bytes.
void PrintTo(const RoomKeyCase& c, std::ostream* out) {
    *out << c.Name;
}

class RoomKeyRestore : public InventoryTest, public testing::WithParamInterface<RoomKeyCase> {};

// The pickup saves first, the inventory second: a run that ended between the two must not lose
// the key that opens her door.
TEST_P(RoomKeyRestore, CarriedWhenSavedCarriedOrPickedUpAndHerDoorStillShut) {
    const RoomKeyCase& c = GetParam();
    // Sets all three flags before the inventory starts, as restoring happens on start.
    _items.Load(InventoryScene, [&](SavableData& progress) {
        progress.IsGrimhaldeRoomKeyPickuped = c.PickedUp;
        progress.HasGrimhaldeRoomKey = c.Carried;
        progress.IsGrimhaldeRoomDoorOpened = c.DoorOpened;
    });
    EXPECT_EQ(Held().IsCointains("GrimhaldeRoom_Key"), c.Restored);
    // Progress must agree with what is held: in the picked-up-but-not-carried case the flag goes
    // in false and has to come out true.
    EXPECT_EQ(_items.Progress().HasGrimhaldeRoomKey, c.Restored);
}

// Picked up with the door shut restores the key even when it was not saved as carried. The same
// flags with the door opened do not, since the key has been used; otherwise it would come back on
// each start.
INSTANTIATE_TEST_SUITE_P(
    Progress, RoomKeyRestore,
    testing::Values(RoomKeyCase{"NeverPickedUp", false, false, false, false},
                    RoomKeyCase{"Carried", true, true, false, true},
                    RoomKeyCase{"PickedUpButNotYetSavedAsCarried", true, false, false, true},
                    RoomKeyCase{"UsedOnHerDoor", true, false, true, false}),
    [](const testing::TestParamInfo<RoomKeyCase>& info) { return std::string(info.param.Name); });

TEST_F(InventoryTest, ARestoredItemMissingFromTheSceneIsSkippedWithAWarning) {
    // Must exist before the load, because the warning is logged while the inventory restores.
    Engine::LogCapture log;
    _items.Load(R"(
        {"name": "Holder", "components": [{"type": "Inventory", "fields": {"_display": "#display"}}]},
        {"name": "Label", "id": "display", "components": [
            {"type": "TextLabel"}, {"type": "InventoryDisplay", "fields": {"_GUIText": "#display"}}]},
        {"prefab": "prefabs/PuzzlePiece.json", "overrides": {"name": "PuzzlePiece_8"}})",
                [](SavableData& progress) {
                    // This scene has no such key, while the piece saved below does exist. Keys are
                    // restored first, so finding the piece held shows that the failed key did not
                    // stop the rest.
                    progress.HasGrimhaldeRoomKey = true;
                    progress.PuzzlePiece8State = "InInventory";
                });
    // Fatal on a wrong count, so that the index below is valid.
    ASSERT_EQ(Held().Items().size(), 1u);
    EXPECT_EQ(Held().Items()[0], &_items.Get<PuzzlePiece>("PuzzlePiece_8"));
    EXPECT_TRUE(log.Contains("warning", "GrimhaldeRoom_Key"));
    EXPECT_EQ(Label(), "Puzzles: 1");
}

}  // namespace
