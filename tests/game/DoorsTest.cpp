/*
 * Plays doors, a drawer and a trapdoor through presses, clips and saved progress in one shared
 * scene. Each test loads that scene itself, because the saved progress has to be chosen as it
 * loads, then presses or opens something and steps the world. What changes during the call is
 * checked before any step, and what a clip brings about only after enough time has run. Two
 * parameterised suites cover the cases of pressing a door and of starting beside the trapdoor.
 */
#include <ostream>
#include <string>

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Math.h"
#include "game/interaction/Door.h"
#include "game/interaction/Drawer.h"
#include "game/interaction/Key.h"
#include "game/interaction/LockingMechanism.h"
#include "game/interaction/Trapdoor.h"
#include "tests/game/ItemsWorld.h"

using namespace ProjectGrimhalde;
using GrimhaldeTest::ItemsWorld;

namespace {

// A locked and an unlocked door, the ghost's room door with the voices behind it, a door with
// no lock, a drawer, and the trapdoor waiting for its key.
const char* const DoorsScene = R"(
    {"prefab": "prefabs/Door.json", "overrides": {"name": "Locked_Frame", "children": {"Door": {
        "name": "Locked", "children": {"Lock": {"components": {"LockingMechanism": {"fields": {
            "_isLocked": true}}}}}}}}},
    {"prefab": "prefabs/Door.json", "overrides": {"name": "Open_Frame", "transform": {
        "position": [3, 0, 0]}, "children": {"Door": {"name": "Unlocked"}}}},
    {"prefab": "prefabs/Door.json", "overrides": {"name": "Room_Frame", "transform": {
        "position": [6, 0, 0]}, "children": {"Door": {"name": "GrimhaldeRoom_Door",
        "children": {"Lock": {"components": {"LockingMechanism": {"fields": {
            "_isLocked": true}}}}}}}}},
    {"name": "Audio_Voices", "components": [{"type": "AudioSource", "fields": {
        "_clip": "audio/ghost_room_voices.ogg", "_loop": true, "_playOnAwake": true}}]},
    {"name": "Lockless", "id": "lockless", "components": [
        {"type": "AudioSource"}, {"type": "Door", "fields": {"audioSource": "#lockless",
            "tryingOpenSound": "audio/door_locked_rattle.ogg"}}]},
    {"name": "Chest", "transform": {"position": [0, 0, 5]}, "children": [
        {"prefab": "prefabs/Drawer.json"}]},
    {"prefab": "prefabs/Key.json", "overrides": {"name": "TrapdoorKey", "components": {
        "AnimationPlayer": {"fields": {"_clips": ["anim/TrapdoorKeyUsing.anim.json"]}}}}},
    {"prefab": "prefabs/Trapdoor.json", "overrides": {"name": "Trapdoor", "transform": {
        "position": [0, 0, 10]}, "components": {"Trapdoor": {"fields": {"_key": "TrapdoorKey"}}}}})";

// Local rotation in degrees, not wrapped to a signed range: a turn of -90 can read as 270.
glm::vec3 Euler(const Engine::Transform& transform) {
    return Engine::Math::QuatToEuler(transform.LocalRotation());
}

class Doors : public testing::Test {
protected:
    Door& DoorNamed(const std::string& name) { return _items.Get<Door>(name); }
    // Dereferences without a check, so call it only for objects that carry an Animator; the
    // Lockless door has none.
    Engine::Animator& AnimatorOf(Engine::Component& component) {
        return *component.GetGameObject().GetComponent<Engine::Animator>();
    }

    ItemsWorld _items;
};

struct PressCase {
    const char* Name;
    const char* Door;
    int Presses;
    bool Opens;
};

// The parameter comes through WithParamInterface because Doors already derives from testing::Test;
// TestWithParam would bring in a second copy of that base.
class DoorPress : public Doors, public testing::WithParamInterface<PressCase> {};

TEST_P(DoorPress, OpensOnlyWhenUnlockedAndAlwaysCallsBack) {
    const PressCase& c = GetParam();
    _items.Load(DoorsScene);
    Door& door = DoorNamed(c.Door);
    int opened = 0;
    int calls = 0;
    door.OnOpen().SubscribeCallable(this, [&] { ++opened; });
    // No frame passes between presses, so the opening clip's hook cannot run and the door still
    // counts as shut. Two presses therefore open it twice.
    for (int press = 0; press < c.Presses; ++press) {
        door.Interact([&](Engine::Component& handler) {
            EXPECT_EQ(&handler, &door);
            ++calls;
        });
    }
    // The callback runs inside Interact and also after a refusal, so the count equals the presses
    // whether or not the door opens.
    EXPECT_EQ(calls, c.Presses);
    EXPECT_EQ(opened, c.Opens ? c.Presses : 0);
    EXPECT_FALSE(door.IsOpened()) << "only the opening clip's hook sets it";
    if (door.GetGameObject().GetComponent<Engine::Animator>() != nullptr) {
        // The animator takes up its new state in a step, not in the press itself.
        _items.Step();
        EXPECT_EQ(AnimatorOf(door).IsInState("Door Opening"), c.Opens);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Presses, DoorPress,
    testing::Values(PressCase{"LockedRefuses", "Locked", 1, false},
                    PressCase{"UnlockedOpens", "Unlocked", 1, true},
                    PressCase{"TwiceBeforeTheClipSaysOpenOpensTwice", "Unlocked", 2, true},
                    PressCase{"WithoutALockRefuses", "Lockless", 1, false},
                    PressCase{"TheLockedGhostsDoorRefuses", "GrimhaldeRoom_Door", 1, false}),
    [](const testing::TestParamInfo<PressCase>& info) { return std::string(info.param.Name); });

TEST_F(Doors, TheClipsHooksSetTheOpenFlagAndClosingReturnsIt) {
    _items.Load(DoorsScene);
    Door& door = DoorNamed("Unlocked");
    int closed = 0;
    door.OnClose().SubscribeCallable(this, [&] { ++closed; });
    door.Interact(nullptr);
    // The two runs bracket the opening clip's hook: the flag is still false after 1.3 s and true
    // after 1.5 s.
    _items.Run(1.3f);
    EXPECT_FALSE(door.IsOpened());
    _items.Run(0.2f);
    EXPECT_TRUE(door.IsOpened());
    EXPECT_NEAR(Euler(door.GetTransform()).z, 270.0f, 0.5f) << "swung a quarter turn";
    // With the flag set, the same press closes the door. OnClose is raised during the call, before
    // any step.
    door.Interact(nullptr);
    EXPECT_EQ(closed, 1);
    _items.Run(1.2f);
    EXPECT_FALSE(door.IsOpened());
}

TEST_F(Doors, OpeningTheGhostsDoorSavesItAtOnceAndItStandsOpenAtTheNextStart) {
    _items.Load(DoorsScene);
    Door& door = DoorNamed("GrimhaldeRoom_Door");
    // Removes whatever loading may have written, so a file found later can only come from the
    // opening.
    _items.RemoveSaveFile();
    bool savedFirst = false;
    // The file is read inside the event, which proves that the save comes before the subscribers
    // are told. Checking for an object first avoids indexing a null value when no file exists.
    door.OnOpen().SubscribeCallable(this, [&] {
        savedFirst = _items.SaveFile().is_object() &&
                     _items.SaveFile()["IsGrimhaldeRoomDoorOpened"].get<bool>();
    });
    door.Open();
    EXPECT_TRUE(savedFirst);
    // Cleared by hand, so that a true value afterwards could only come from the other door.
    _items.Progress().IsGrimhaldeRoomDoorOpened = false;
    DoorNamed("Unlocked").Open();
    EXPECT_FALSE(_items.Progress().IsGrimhaldeRoomDoorOpened) << "other doors change nothing";
}

// A quaternion and its negative are the same rotation, hence the absolute value. A dot product
// above 0.9999 allows a difference of about 1.6 degrees.
bool SameRotation(const glm::quat& a, const glm::vec3& euler) {
    return std::abs(glm::dot(a, Engine::Math::EulerToQuat(euler))) > 0.9999f;
}

TEST_F(Doors, TheGhostsDoorSavedOpenStandsOpenAndIsNoLongerADoor) {
    _items.Load(DoorsScene,
                [](SavableData& progress) { progress.IsGrimhaldeRoomDoorOpened = true; });
    Engine::GameObject& room = _items.Object("GrimhaldeRoom_Door");
    // The shut pose is -90 about x; the further -90 about z is the swing. The pose is already in
    // place before the first step, while the missing Door component is looked for after one.
    EXPECT_TRUE(SameRotation(room.GetTransform().LocalRotation(), {-90.0f, 0.0f, -90.0f}));
    _items.Step();
    EXPECT_EQ(room.GetComponent<Door>(), nullptr) << "pressing it does nothing as a door";
    EXPECT_NE(_items.Object("Unlocked").GetComponent<Door>(), nullptr);
    EXPECT_TRUE(SameRotation(_items.Object("Unlocked").GetTransform().LocalRotation(),
                             {-90.0f, 0.0f, 0.0f}))
        << "a door named otherwise stays shut";
}

TEST_F(Doors, CarryingTheGhostsKeyUnlocksHerDoorAtStartAndSilencesTheVoices) {
    _items.Load(DoorsScene, [](SavableData& progress) { progress.HasGrimhaldeRoomKey = true; });
    Door& door = DoorNamed("GrimhaldeRoom_Door");
    EXPECT_FALSE(door.GetLockingMechanism()->IsLocked());
    EXPECT_TRUE(door.GetLockingMechanism()
                    ->GetGameObject()
                    .GetComponent<Engine::AudioSource>()
                    ->IsPlaying())
        << "the unlocking sound";
    EXPECT_FALSE(_items.Get<Engine::AudioSource>("Audio_Voices").IsPlaying());
    EXPECT_TRUE(DoorNamed("Locked").GetLockingMechanism()->IsLocked())
        << "a door named otherwise ignores the key";
    int opened = 0;
    door.OnOpen().SubscribeCallable(this, [&] { ++opened; });
    door.Interact(nullptr);
    EXPECT_EQ(opened, 1) << "a press opens it directly";
}

// The counterpart of the test above: the voices do play in this scene, so their silence there is
// owed to the key.
TEST_F(Doors, WithoutTheKeyTheVoicesGoOn) {
    _items.Load(DoorsScene);
    _items.Step();
    EXPECT_TRUE(_items.Get<Engine::AudioSource>("Audio_Voices").IsPlaying());
    EXPECT_TRUE(DoorNamed("GrimhaldeRoom_Door").GetLockingMechanism()->IsLocked());
}

// Unlike a door, a drawer flips its flag in the press itself, without waiting for a clip, so a
// second press always reverses the first.
TEST_F(Doors, ADrawerOpensAndClosesAtOnceWithEachPress) {
    _items.Load(DoorsScene);
    auto& drawer = _items.Get<Drawer>("Drawer");
    auto* sound = drawer.GetGameObject().GetComponent<Engine::AudioSource>();
    int opened = 0;
    int calls = 0;
    drawer.OnOpen().SubscribeCallable(this, [&] { ++opened; });
    drawer.Interact([&](Engine::Component&) { ++calls; });
    EXPECT_TRUE(drawer.IsOpened());
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(sound->IsPlaying());
    _items.Run(0.6f);
    EXPECT_TRUE(AnimatorOf(drawer).IsInState("Drawer_Opening"));
    // Read in local space, since the chest holding the drawer stands at z 5.
    EXPECT_NEAR(drawer.GetTransform().LocalPosition().z, 0.32f, 1e-3f) << "slid out";
    drawer.Interact([&](Engine::Component&) { ++calls; });
    EXPECT_FALSE(drawer.IsOpened());
    _items.Run(0.6f);
    EXPECT_TRUE(AnimatorOf(drawer).IsInState("Drawer_Closing"));
    EXPECT_NEAR(drawer.GetTransform().LocalPosition().z, 0.0f, 1e-3f);
    EXPECT_EQ(calls, 2);
}

TEST_F(Doors, TheTrapdoorOpensWhenItsKeyIsUsedWithoutWritingTheFile) {
    _items.Load(DoorsScene);
    auto& trapdoor = _items.Get<Trapdoor>("Trapdoor");
    // With the old file gone, a null result below shows that opening the trapdoor changed only the
    // progress in memory.
    _items.RemoveSaveFile();
    trapdoor.StartOpeningAnimation();
    EXPECT_TRUE(_items.Progress().IsCellarTrapdoorOpened);
    EXPECT_TRUE(_items.SaveFile().is_null()) << "the flag waits for the next save";
    EXPECT_TRUE(trapdoor.GetGameObject().GetComponent<Engine::AudioSource>()->IsPlaying());
    _items.Run(2.5f);
    EXPECT_TRUE(AnimatorOf(trapdoor).IsInState("Opening"));
    // An angle of -61.2 may be read back as 298.8, so it is wrapped before the comparison.
    EXPECT_NEAR(Engine::Math::WrapAngle(Euler(trapdoor.GetTransform()).x), -61.2f, 0.3f);
}

// The scene names this key in the trapdoor's _key field. The hatch opens between 1.5 s and 1.7 s
// after the use, when the key's clip ends, and not at the use.
TEST_F(Doors, TheKeysClipEndingOpensTheTrapdoor) {
    _items.Load(DoorsScene);
    _items.Get<Key>("TrapdoorKey").Use();
    _items.Run(1.5f);
    EXPECT_FALSE(_items.Progress().IsCellarTrapdoorOpened);
    _items.Run(0.2f);
    EXPECT_TRUE(_items.Progress().IsCellarTrapdoorOpened);
}

// Four flags of saved progress, then whether the hatch must stand open once the scene has started.
struct TrapdoorStartCase {
    const char* Name;
    bool SavedOpen;
    bool KeyPickedUp;
    bool KeyCarried;
    bool KeyUsed;
    bool StartsOpen;
};

// GoogleTest finds this by argument lookup and prints the name; otherwise it would dump the
// struct's bytes.
void PrintTo(const TrapdoorStartCase& c, std::ostream* out) {
    *out << c.Name;
}

class TrapdoorStart : public Doors, public testing::WithParamInterface<TrapdoorStartCase> {};

// A run caught or killed between the key's use and the end of its clip saved a spent key and a
// shut hatch; the hatch must not stay shut for good.
TEST_P(TrapdoorStart, OpenWhenSavedOpenOrWhenTheKeyWentIntoTheLock) {
    const TrapdoorStartCase& c = GetParam();
    _items.Load(DoorsScene, [&](SavableData& progress) {
        progress.IsCellarTrapdoorOpened = c.SavedOpen;
        progress.IsTrapdoorKeyPickuped = c.KeyPickedUp;
        progress.HasTrapdoorKey = c.KeyCarried;
        progress.IsTrapdoorKeyUsed = c.KeyUsed;
    });
    auto& trapdoor = _items.Get<Trapdoor>("Trapdoor");
    _items.Run(0.5f);
    // The progress flag is checked along with the pose: where a spent key opens the hatch, the
    // flag was loaded as false and must have become true.
    EXPECT_EQ(_items.Progress().IsCellarTrapdoorOpened, c.StartsOpen);
    EXPECT_EQ(AnimatorOf(trapdoor).Enabled(), !c.StartsOpen);
    // The result is 1 at the open pose. A hatch at zero rotation would give cos(30.6 degrees),
    // about 0.86.
    const float openness = std::abs(glm::dot(trapdoor.GetTransform().LocalRotation(),
                                             Engine::Math::EulerToQuat({-61.2f, 0.0f, 0.0f})));
    EXPECT_EQ(openness > 0.9999f, c.StartsOpen) << openness;
    // Two seconds outlast the key's clip. A shut hatch then opens and its sound plays; one that
    // started open stays silent, so playing must differ from StartsOpen.
    _items.Get<Key>("TrapdoorKey").Use();
    _items.Run(2.0f);
    EXPECT_NE(trapdoor.GetGameObject().GetComponent<Engine::AudioSource>()->IsPlaying(),
              c.StartsOpen)
        << "an open trapdoor waits for no key; a shut one opens when the clip ends";
}

// A key picked up but no longer carried opens the hatch. The last row has KeyUsed false and still
// opens, so that flag alone cannot decide it; the second row stays shut because the key is still
// carried.
INSTANTIATE_TEST_SUITE_P(
    Progress, TrapdoorStart,
    testing::Values(TrapdoorStartCase{"NewGameShut", false, false, false, false, false},
                    TrapdoorStartCase{"KeyCarriedShut", false, true, true, false, false},
                    TrapdoorStartCase{"SavedOpen", true, true, false, true, true},
                    TrapdoorStartCase{"KeyUsedBeforeTheClipEndedOpens", false, true, false, true,
                                      true},
                    TrapdoorStartCase{"KeyLeftTheInventoryBeforeItsUseWasSavedOpens", false, true,
                                      false, false, true}),
    [](const testing::TestParamInfo<TrapdoorStartCase>& info) {
        // The name becomes part of the test's name, so each must be unique and hold only letters,
        // digits and underscores.
        return std::string(info.param.Name);
    });

}  // namespace
