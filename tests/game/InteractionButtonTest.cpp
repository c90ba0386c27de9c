/*
 * Plays the player's interaction loop frame by frame: the eye is placed before an object, a timed
 * ray cast finds what it hits, the button shows, and a click makes the found item act. The outcome
 * is then read from the inventory, the monologue line and the progress record. Looking has to come
 * before clicking, because the button acts on the last find, and game time moves only when a test
 * steps or runs the world. The door cases run one test body over a table, while the other tests
 * each follow one kind of item.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Button.h"
#include "game/flow/GameEventsDispatcher.h"
#include "game/interaction/Door.h"
#include "game/interaction/Drawer.h"
#include "game/interaction/Inventory.h"
#include "game/interaction/ItemInteractionBehaviour.h"
#include "game/interaction/Key.h"
#include "game/interaction/PuzzleDoor.h"
#include "game/interaction/PuzzlePiece.h"
#include "game/interaction/TrapdoorLockingMechanism.h"
#include "game/ui/MonologueDisplay.h"
#include "tests/game/ItemsWorld.h"

using namespace ProjectGrimhalde;
using GrimhaldeTest::ItemsWorld;

namespace {

// The player's side (view ray, button, inventory, monologue) at the origin looking along +Z,
// and one of everything the button can reach, each far enough apart to be looked at alone.
// The trapdoor is turned so that the eye, a metre before its lock, stands outside the lock's
// volume over the hatch.
const char* const ButtonScene = R"(
    {"name": "Eye", "transform": {"position": [0, 1, 0]}, "components": [
        {"type": "Raycaster", "fields": {"_raycastTimeInterval": 0.3, "_rayLength": 1.75,
                                         "_continiousMode": true}}]},
    {"name": "Holder", "components": [{"type": "Inventory"}]},
    {"name": "MonologueLine", "id": "line", "components": [
        {"type": "TextLabel"}, {"type": "MonologueDisplay", "fields": {"_monologueText": "#line"}}]},
    {"name": "Monologue", "components": [{"type": "PlayerMonologue", "fields": {
        "_display": "#line", "_monologueData": "config/MonologueData.json"}}]},
    {"name": "InteractionButton", "active": false, "components": [{"type": "Button"}]},
    {"name": "ItemInteraction", "components": [{"type": "ItemInteractionBehaviour", "fields": {
        "_interactionButton": "InteractionButton", "_inventory": "Holder",
        "_monologue": "Monologue", "_raycaster": "Eye"}}]},
    {"name": "Wall", "transform": {"position": [20, 1, 1.5]}, "components": [
        {"type": "BoxCollider", "fields": {"_size": [1, 1, 0.2]}}]},
    {"name": "Cabinet", "transform": {"position": [24, 1, 1.5]}, "components": [{"type": "Drawer"}],
     "children": [{"name": "CabinetFront", "components": [{"type": "BoxCollider",
                                                      "fields": {"_size": [1, 1, 0.2]}}]}]},
    {"name": "Readout", "transform": {"position": [34, 1, 1.5]}, "components": [
        {"type": "TextLabel"}, {"type": "InventoryDisplay"},
        {"type": "BoxCollider", "fields": {"_size": [1, 1, 0.2]}}]},
    {"name": "Chest", "transform": {"position": [30, 1, 1.5]}, "children": [
        {"prefab": "prefabs/Drawer.json"}]},
    {"prefab": "prefabs/PuzzleDoor.json", "overrides": {"name": "PuzzleDoor",
        "transform": {"position": [50, 0, 1.5]}}},
    {"prefab": "prefabs/Key.json", "overrides": {"name": "TrapdoorKey",
        "transform": {"position": [60, 1, 1.5]},
        "components": {"Key": {"fields": {"_playersInventory": "Holder"}},
                       "AnimationPlayer": {"fields": {"_clips": ["anim/TrapdoorKeyUsing.anim.json"]}}}}},
    {"prefab": "prefabs/Key.json", "overrides": {"name": "GrimhaldeRoom_Key",
        "transform": {"position": [62, 1, 1.5]},
        "components": {"Key": {"fields": {"_playersInventory": "Holder"}}}}},
    {"prefab": "prefabs/Trapdoor.json", "overrides": {"name": "Trapdoor",
        "transform": {"position": [70, 0, 0], "rotation": [0, 180, 0]},
        "components": {"Trapdoor": {"fields": {"_key": "TrapdoorKey"}}}}},
    {"prefab": "prefabs/Door.json", "overrides": {"name": "Locked_Frame",
        "transform": {"position": [80, 0, 1.5]}, "children": {"Door": {"name": "LockedDoor",
        "children": {"Lock": {"components": {"LockingMechanism": {"fields": {"_isLocked": true}}}}}}}}},
    {"prefab": "prefabs/Door.json", "overrides": {"name": "Room_Frame",
        "transform": {"position": [90, 0, 1.5]}, "children": {"Door": {"name": "GrimhaldeRoom_Door",
        "children": {"Lock": {"components": {"LockingMechanism": {"fields": {"_isLocked": true}}}}}}}}},
    {"name": "Lockless", "transform": {"position": [100, 0, 1.5], "rotation": [-90, 0, 0]},
     "components": [{"type": "Door"}, {"type": "BoxCollider", "fields": {"_size": [1.1, 0.06, 2.2],
                                                                          "_center": [0.55, 0, 1.1]}}]},
    {"name": "PlainLock", "transform": {"position": [110, 1, 1.5]}, "components": [
        {"type": "LockingMechanism", "fields": {"_isLocked": true}},
        {"type": "BoxCollider", "fields": {"_size": [1, 1, 0.2]}}]})";

// The expected monologue lines are compared in full, punctuation included, so rewording the text
// the game displays makes these tests fail.
const char* const NeedPuzzles =
    "Five pieces are missing from the carving. They must be somewhere in the house.";
const char* const NeedKey = "Locked tight. The key must be in a drawer somewhere in the house.";
const char* const DoorClosed = "Locked. It won't budge.";
const char* const TryingRoomDoor = "Whispers behind this door... Her room. I need her key.";

// Holds the helpers that act as the player. Tests normally go through LookAt and Press, so that
// detection has run before anything is clicked.
class InteractionButton : public testing::Test {
protected:
    void SetUp() override { _items.Load(ButtonScene); }

    // Looked up by name on each call, and the lookup throws when it finds no such object. Once the
    // behaviour has been disabled, this and ButtonShown can no longer be used.
    ItemInteractionBehaviour& Behaviour() {
        return _items.Get<ItemInteractionBehaviour>("ItemInteraction");
    }
    Inventory& Held() { return _items.Get<Inventory>("Holder"); }
    // Gives the text now on the display. It goes back to empty some time after a line was spoken,
    // so a test that expects silence must first let an earlier line run out.
    std::string Line() { return _items.Get<MonologueDisplay>("MonologueLine").Text(); }
    bool ButtonShown() { return Behaviour().IsInteractionButtonShown(); }
    /// Moves the eye in front of the object's origin (or the given point) and waits a cast.
    void LookAt(glm::vec3 target) {
        // One unit back along Z keeps the target inside the 1.75 ray, with the eye at the same x
        // and y so that the ray meets the target point straight on.
        _items.Object("Eye").GetTransform().SetPosition({target.x, target.y, target.z - 1.0f});
        // The ray is cast every 0.3 seconds. At 64 frames a second 0.35 rounds to 22 frames, about
        // 0.344 seconds, so at least one cast falls after the move.
        _items.Run(0.35f);
    }
    void LookAt(const std::string& name) { LookAt(_items.Object(name).GetTransform().Position()); }
    /// Looks, and presses the shown button.
    void Press(const std::string& name) {
        LookAt(name);
        // A failed ASSERT leaves only this helper and not the calling test, which goes on with its
        // next line. The name is added to the message to tell which of several presses failed.
        ASSERT_TRUE(ButtonShown()) << name;
        ASSERT_TRUE(_items.Object("InteractionButton").GetComponent<Engine::Button>()->Click());
        EXPECT_FALSE(ButtonShown()) << "a press hides the button";
    }
    // Reads better where the press is meant to pick something up. It does not check that the item
    // arrived, so the test has to.
    void Carry(const std::string& item) { Press(item); }

    // GoogleTest builds a new fixture for each test, so the world, the progress and the temporary
    // save folder are not shared between tests.
    ItemsWorld _items;
};

// Walks past four kinds of target. Only the last has an interactable on the object that was hit,
// which shows that neither a parent's component nor another kind of component is enough.
TEST_F(InteractionButton, ShowsOnlyForAnInteractableOnTheHitObjectItself) {
    EXPECT_FALSE(ButtonShown());
    LookAt("Wall");
    EXPECT_FALSE(ButtonShown());
    LookAt("CabinetFront");  // its parent is a drawer
    EXPECT_FALSE(ButtonShown());
    LookAt("Readout");  // enableable, not interactable
    EXPECT_FALSE(ButtonShown());
    LookAt("PuzzlePiece_4");
    EXPECT_TRUE(ButtonShown());
    // The find is held by its interface, which is cast across to the component side to learn which
    // object it sits on.
    EXPECT_EQ(dynamic_cast<Engine::Component*>(Behaviour().CurrentDetectedItem())->Name(),
              "PuzzlePiece_4");
    LookAt("Wall");
    EXPECT_FALSE(ButtonShown());
    // A non-null find therefore does not mean that something is in view; whether the button is
    // shown tells that.
    EXPECT_NE(Behaviour().CurrentDetectedItem(), nullptr) << "a miss keeps the last find";
}

// Measures the delay from both sides, hidden to shown and shown to hidden, instead of waiting a
// fixed time as LookAt does.
TEST_F(InteractionButton, FollowsTheDetectorWithinOneInterval) {
    // Starts with the button hidden, so that the first frame showing it must come from the piece.
    LookAt("Wall");
    const glm::vec3 piece = _items.Object("PuzzlePiece_4").GetTransform().Position();
    _items.Object("Eye").GetTransform().SetPosition(piece - glm::vec3(0.0f, 0.0f, 1.0f));
    // Stays negative if the button does not appear within 64 frames, one second, and the check
    // after the loop then fails.
    double shownAfter = -1.0;
    const double start = Engine::Time::GameTime();
    for (int frame = 0; frame < 64 && shownAfter < 0.0; ++frame) {
        _items.Step();
        if (ButtonShown()) {
            shownAfter = Engine::Time::GameTime() - start;
        }
    }
    ASSERT_GE(shownAfter, 0.0);
    // The worst case is a move just after a cast: a whole interval of 0.3 passes, and since time
    // advances in steps of 1/64 the cast can land up to one frame later, at about 0.316 seconds.
    EXPECT_LE(shownAfter, 0.3 + 1.0 / 64.0);
    _items.Object("Eye").GetTransform().SetPosition({36.0f, 1.0f, 0.5f});  // nothing in line
    double hiddenAfter = -1.0;
    const double left = Engine::Time::GameTime();
    for (int frame = 0; frame < 64 && hiddenAfter < 0.0; ++frame) {
        _items.Step();
        if (!ButtonShown()) {
            hiddenAfter = Engine::Time::GameTime() - left;
        }
    }
    ASSERT_GE(hiddenAfter, 0.0);
    EXPECT_LE(hiddenAfter, 0.3 + 1.0 / 64.0);
}

// Mixes pieces with a key to show that they share one inventory. The key alone also sets two
// flags: one that it was picked up, and one that it is held now, which using the key clears again.
TEST_F(InteractionButton, PiecesAndKeysGoIntoTheInventory) {
    Carry("PuzzlePiece_4");
    Carry("TrapdoorKey");
    Carry("PuzzlePiece_5");
    EXPECT_EQ(Held().Items().size(), 3u);
    EXPECT_TRUE(Held().IsCointains("TrapdoorKey"));
    EXPECT_TRUE(_items.Progress().IsTrapdoorKeyPickuped);
    EXPECT_TRUE(_items.Progress().HasTrapdoorKey);
}

// The first press comes with empty hands and must only produce the hint. The second hands over
// both carried pieces in a single press.
TEST_F(InteractionButton, ThePuzzleDoorWantsPiecesThenTakesAllCarriedOnesInOrder) {
    Press("FixedPiece_1");  // the door itself, beside the slots
    EXPECT_EQ(Line(), NeedPuzzles);
    EXPECT_EQ(_items.Get<PuzzleDoor>("PuzzleDoor").InsertedCount(), 0u);
    Carry("PuzzlePiece_5");
    Carry("PuzzlePiece_4");
    Press("FixedPiece_1");
    EXPECT_EQ(_items.Get<PuzzleDoor>("PuzzleDoor").InsertedCount(), 2u);
    // Pieces share one item name, so this one check covers both of them.
    EXPECT_FALSE(Held().IsCointains("PuzzlePiece"));
    EXPECT_EQ(_items.Progress().PuzzlePiece4State, "Inserted");
}

// Follows the lock through its three answers: without the key, with it, and once the trapdoor is
// open.
TEST_F(InteractionButton, TheTrapdoorsLockWantsTheKeyThenTakesIt) {
    Press("TrapdoorLock");
    EXPECT_EQ(Line(), NeedKey);
    LookAt("TrapdoorLock");
    EXPECT_FALSE(ButtonShown()) << "out of reach for five seconds";
    Carry("TrapdoorKey");
    // The lock stays undetectable for five seconds after refusing. This wait, on top of the time
    // spent fetching the key, outlasts that.
    _items.Run(5.0f);
    Press("TrapdoorLock");
    EXPECT_FALSE(Held().IsCointains("TrapdoorKey"));
    EXPECT_FALSE(_items.Progress().HasTrapdoorKey);
    EXPECT_TRUE(_items.Progress().IsTrapdoorKeyUsed);
    // The key is used up at the press, but the trapdoor counts as opened only when the key's clip
    // has ended, so frames have to pass first.
    _items.Run(2.0f);
    EXPECT_TRUE(_items.Progress().IsCellarTrapdoorOpened) << "the key's clip ended";

    // Lets any earlier line disappear. Otherwise the empty text expected after the next press
    // would prove nothing.
    _items.Run(8.0f);
    ASSERT_EQ(Line(), "");
    Press("TrapdoorLock");
    EXPECT_EQ(Line(), "") << "the opened trapdoor asks for no key";
}

// One row per door: what the player carries, the line expected after the click, and whether the
// door opens. A line and an opening do not exclude each other, as the row with her key expects
// both.
struct DoorCase {
    const char* Name;
    const char* Door;
    bool CarryRoomKey;
    const char* Line;
    bool Opens;
};

// The base fixture is already a testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class InteractionButtonDoor : public InteractionButton,
                              public testing::WithParamInterface<DoorCase> {};

TEST_P(InteractionButtonDoor, SaysWhatIsWrongOrOpensWithTheKey) {
    const DoorCase& c = GetParam();
    if (c.CarryRoomKey) {
        Carry("GrimhaldeRoom_Key");
    }
    Door& door = _items.Get<Door>(c.Door);
    // Starts as true so that a door that never opens also fails the check below, which wants
    // false.
    bool keyGoneWhenOpened = true;
    int opened = 0;
    // The handler looks into the inventory at the moment of opening, which fixes the order: open
    // first, then remove the key. It writes to locals by reference, so it is meant for the click
    // in this body.
    door.OnOpen().SubscribeCallable(this, [&] {
        ++opened;
        keyGoneWhenOpened = !Held().IsCointains("GrimhaldeRoom_Key");
    });
    // A door's origin lies at its edge on the floor, so Press would aim at the wrong spot. This
    // local point is half of the 1.1 width across and one unit up; for Lockless it comes to
    // (100.55, 1, 1.5).
    LookAt(door.GetTransform().TransformPoint({0.55f, 0.0f, 1.0f}));
    ASSERT_TRUE(ButtonShown()) << c.Door;
    ASSERT_TRUE(_items.Object("InteractionButton").GetComponent<Engine::Button>()->Click());
    EXPECT_EQ(Line(), c.Line);
    // Checked with no frame stepped since the click, so the door has to raise its event within the
    // click itself.
    EXPECT_EQ(opened, c.Opens ? 1 : 0);
    if (c.Opens) {
        EXPECT_FALSE(keyGoneWhenOpened) << "the key leaves after the door has started opening";
        EXPECT_FALSE(Held().IsCointains("GrimhaldeRoom_Key"));
        EXPECT_FALSE(_items.Progress().HasGrimhaldeRoomKey);
        EXPECT_TRUE(_items.Progress().IsGrimhaldeRoomDoorOpened);
    }
}

// The row names become part of the test names, where GoogleTest accepts only letters, digits and
// underscores and no duplicates.
INSTANTIATE_TEST_SUITE_P(
    Doors, InteractionButtonDoor,
    testing::Values(
        DoorCase{"APlainLockedDoor", "LockedDoor", false, DoorClosed, false},
        DoorCase{"TheGhostsDoorWithoutHerKey", "GrimhaldeRoom_Door", false, TryingRoomDoor, false},
        DoorCase{"TheGhostsDoorWithHerKey", "GrimhaldeRoom_Door", true, DoorClosed, true},
        DoorCase{"ADoorWithoutALockCountsAsLocked", "Lockless", false, DoorClosed, false}),
    [](const testing::TestParamInfo<DoorCase>& info) { return std::string(info.param.Name); });

// A drawer needs nothing from the inventory and says nothing. The press hides the button as usual,
// and 0.8 seconds leaves room for at least two casts to bring it back.
TEST_F(InteractionButton, ADrawerActsAloneAndTheButtonComesBackWhileItIsInLine) {
    Press("Drawer");
    EXPECT_TRUE(_items.Get<Drawer>("Drawer").IsOpened());
    EXPECT_TRUE(Held().Items().empty());
    EXPECT_EQ(Line(), "");
    _items.Run(0.8f);
    EXPECT_TRUE(ButtonShown()) << "back with the next detection, the drawer still in line";
}

// Unlike the trapdoor's lock, this one gives no hint when pressed and stays locked.
TEST_F(InteractionButton, APlainLockTakesNoRow) {
    Press("PlainLock");
    EXPECT_EQ(Line(), "");
    EXPECT_TRUE(_items.Get<LockingMechanism>("PlainLock").IsLocked());
}

TEST_F(InteractionButton, AfterThePhotoTheButtonNoLongerReactsAndDetectionStops) {
    LookAt("PuzzlePiece_4");
    // Fetched before disabling, because that deactivates this very object and a lookup by name
    // would then fail.
    Engine::GameObject& holder = _items.Object("ItemInteraction");
    Behaviour().SetEnabled(false);
    EXPECT_FALSE(holder.ActiveSelf());
    auto* button = _items.Object("InteractionButton").GetComponent<Engine::Button>();
    EXPECT_EQ(button->OnClick().ListenerCount(), 0u);
    // The piece is still the last find, so a listener left behind would put it into the inventory
    // here.
    button->Click();
    EXPECT_TRUE(Held().Items().empty());
    // With detection running, looking at the wall would hide the button. That it stays active
    // shows that no cast result reaches it any more.
    LookAt("Wall");
    EXPECT_TRUE(button->GetGameObject().ActiveSelf()) << "the button keeps what it had";
}

}  // namespace
