/*
 * Plays the life of a key and its lock in a small scene: lying on a shelf, picked up into the
 * player's holder, used with its clip, and opening a lock after a delay. Each test loads the scene
 * first, acts on components found by name, then steps the world and looks at parents, renderers,
 * colliders, sounds, events and the save file. Delays are tested from both sides, with one run
 * ending just before the moment and a short one passing it.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/animation/AnimationPlayer.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "game/interaction/Inventory.h"
#include "game/interaction/Key.h"
#include "game/interaction/LockingMechanism.h"
#include "game/interaction/TrapdoorLockingMechanism.h"
#include "game/ui/MonologueDisplay.h"
#include "tests/game/ItemsWorld.h"

using namespace ProjectGrimhalde;
using GrimhaldeTest::ItemsWorld;

namespace {

// The trapdoor key on a shelf, the ghost's room key, the player's holder with the inventory,
// the monologue, a plain lock and the trapdoor's lock.
const char* const KeysScene = R"(
    {"name": "Holder", "components": [{"type": "Inventory"}]},
    {"name": "MonologueLine", "id": "line", "components": [
        {"type": "TextLabel"}, {"type": "MonologueDisplay", "fields": {"_monologueText": "#line"}}]},
    {"name": "Monologue", "components": [{"type": "PlayerMonologue", "fields": {
        "_display": "#line", "_monologueData": "config/MonologueData.json"}}]},
    {"name": "Shelf", "transform": {"position": [2, 1, 3]}, "children": [
        {"prefab": "prefabs/Key.json", "overrides": {"name": "TrapdoorKey",
            "transform": {"position": [0.1, 0, 0]},
            "components": {"Key": {"fields": {"_playersInventory": "Holder"}},
                           "AnimationPlayer": {"fields": {"_clips": ["anim/TrapdoorKeyUsing.anim.json"]}}}}}]},
    {"prefab": "prefabs/Key.json", "overrides": {"name": "GrimhaldeRoom_Key",
        "components": {"Key": {"fields": {"_playersInventory": "Holder"}}}}},
    {"name": "Lock", "id": "lock", "components": [
        {"type": "AudioSource", "fields": {"_clip": "audio/unlock_click.ogg"}},
        {"type": "LockingMechanism", "fields": {"_isLocked": true, "_audioSource": "#lock"}}]},
    {"prefab": "prefabs/Trapdoor.json", "overrides": {"name": "Trapdoor",
        "components": {"Trapdoor": {"fields": {"_key": "Shelf/TrapdoorKey"}}}}})";

// Each test gets a fresh fixture, and so its own world and data folder. The helpers look their
// object up by name at each call and throw when it is not there, so they work only after Load.
class KeysAndLocks : public testing::Test {
protected:
    Key& TrapdoorKey() { return _items.Get<Key>("TrapdoorKey"); }
    Key& RoomKey() { return _items.Get<Key>("GrimhaldeRoom_Key"); }
    LockingMechanism& Lock() { return _items.Get<LockingMechanism>("Lock"); }
    // A key is hidden by its renderer on the child called Model, while the key's own object stays
    // active and can still be found by name.
    static bool Visible(Key& key) {
        return key.GetTransform()
            .Find("Model")
            ->GetGameObject()
            .GetComponent<Engine::MeshRenderer>()
            ->Enabled();
    }
    // Whether the item can be reached by the player's aim is read from the collider on its own
    // object. It serves both the keys and the trapdoor's lock.
    static bool Hittable(Engine::Component& item) {
        return item.GetGameObject().GetComponent<Engine::Collider>()->Enabled();
    }

    ItemsWorld _items;
};

TEST_F(KeysAndLocks, ANewGamesKeysLieInTheWorldAndAPickupWritesTheFileTwice) {
    _items.Load(KeysScene);
    // The key remembers where it lay when the scene started; a key restored as picked up has no
    // such parent.
    EXPECT_EQ(TrapdoorKey().StartParent(), &_items.Object("Shelf").GetTransform());
    EXPECT_TRUE(Visible(TrapdoorKey()));
    // With the file gone, the reads below can only succeed if Pickup writes a new one: SaveFile
    // would give null, and reading a bool from null throws.
    _items.RemoveSaveFile();

    TrapdoorKey().Pickup(nullptr);
    EXPECT_EQ(TrapdoorKey().GetTransform().Parent(), &_items.Object("Holder").GetTransform());
    EXPECT_FALSE(Visible(TrapdoorKey()));
    EXPECT_FALSE(Hittable(TrapdoorKey()));
    EXPECT_TRUE(TrapdoorKey().GetGameObject().GetComponent<Engine::AudioSource>()->IsPlaying());
    EXPECT_TRUE(_items.SaveFile()["IsTrapdoorKeyPickuped"].get<bool>());
    EXPECT_FALSE(_items.SaveFile()["HasTrapdoorKey"].get<bool>()) << "first write: the pickup";

    // Pickup alone hangs the key under the holder but does not enter it in the inventory. That is
    // this separate call, which sets HasTrapdoorKey and saves again.
    _items.Get<Inventory>("Holder").AddItem(TrapdoorKey());
    EXPECT_TRUE(_items.SaveFile()["HasTrapdoorKey"].get<bool>()) << "second write: the inventory";
}

TEST_F(KeysAndLocks, PickingUpTheGhostsRoomKeyShowsItsLineForFiveSeconds) {
    _items.Load(KeysScene);
    RoomKey().Pickup(nullptr);
    auto& line = _items.Get<MonologueDisplay>("MonologueLine");
    EXPECT_EQ(line.Text(), "Her name is scratched into this key. Her room, upstairs.");
    EXPECT_TRUE(_items.Progress().IsGrimhaldeRoomKeyPickuped);
    // At 64 frames a second 4.9 seconds are 314 frames and the next 0.2 are 13, so the looks fall
    // at about 4.91 and 5.11 seconds, either side of five.
    _items.Run(4.9f);
    EXPECT_FALSE(line.Text().empty());
    _items.Run(0.2f);
    EXPECT_TRUE(line.Text().empty());
}

TEST_F(KeysAndLocks, AKeyRestoredAsPickedUpStartsHiddenAndIsUsedFromTheTopLevel) {
    // The progress is changed before the first frame, so the key finds itself already picked up
    // when it starts and goes to the holder without a Pickup call.
    _items.Load(KeysScene, [](SavableData& progress) { progress.IsTrapdoorKeyPickuped = true; });
    Key& key = TrapdoorKey();
    EXPECT_EQ(key.GetTransform().Parent(), &_items.Object("Holder").GetTransform());
    EXPECT_EQ(key.StartParent(), nullptr);
    EXPECT_FALSE(Visible(key));
    int used = 0;
    key.Used.SubscribeCallable(this, [&] { ++used; });
    key.Use();
    // Using the key takes it out of the holder. With no start parent to return to, it ends at the
    // top level of the scene.
    EXPECT_EQ(key.GetTransform().Parent(), nullptr);
    EXPECT_TRUE(
        key.GetGameObject().GetComponent<Engine::AnimationPlayer>()->IsPlaying("Key Using"));
    EXPECT_TRUE(_items.SaveFile()["IsTrapdoorKeyUsed"].get<bool>());
    // The clip acts on the renderer only when the world is stepped, so one frame must pass before
    // the key can be seen.
    _items.Step();
    EXPECT_TRUE(Visible(key)) << "the clip shows the key";
    // Long enough for the clip to finish. Used must be raised once, and the key must be hidden
    // again afterwards.
    _items.Run(1.7f);
    EXPECT_EQ(used, 1) << "the clip's end raises Used";
    EXPECT_FALSE(Visible(key));
}

TEST_F(KeysAndLocks, ALockUnlocksThreeTenthsOfASecondAfterTheKeyAndBeforeTheClipEnds) {
    _items.Load(KeysScene);
    int unlocked = 0;
    int used = 0;
    Lock().Unlocked().SubscribeCallable(this, [&] { ++unlocked; });
    TrapdoorKey().Used.SubscribeCallable(this, [&] { ++used; });
    // The test never calls Use itself: inserting the key plays its clip, which is why Used is
    // raised later on.
    Lock().InsertKey(TrapdoorKey());
    // 0.28 seconds are 18 frames, or 0.281 seconds; 0.05 more are 3 frames, reaching 0.328. The
    // unlocking at 0.3 falls between the two looks, while the key's clip is still running.
    _items.Run(0.28f);
    EXPECT_TRUE(Lock().IsLocked());
    _items.Run(0.05f);
    EXPECT_FALSE(Lock().IsLocked());
    EXPECT_EQ(unlocked, 1);
    EXPECT_EQ(used, 0);
    EXPECT_TRUE(Lock().GetGameObject().GetComponent<Engine::AudioSource>()->IsPlaying());
    _items.Run(1.5f);
    EXPECT_EQ(used, 1);
}

TEST_F(KeysAndLocks, LockingIsSilentAndUnlockingAnOpenLockStillSoundsAndReports) {
    _items.Load(KeysScene);
    auto* sound = Lock().GetGameObject().GetComponent<Engine::AudioSource>();
    int locked = 0;
    int unlocked = 0;
    Lock().Locked().SubscribeCallable(this, [&] { ++locked; });
    Lock().Unlocked().SubscribeCallable(this, [&] { ++unlocked; });
    Lock().Unlock();
    // Unlocking has started the click. It is stopped here so that the check after Lock can tell
    // whether locking makes a sound of its own.
    sound->Stop();
    Lock().Lock();
    EXPECT_TRUE(Lock().IsLocked());
    EXPECT_EQ(locked, 1);
    EXPECT_FALSE(sound->IsPlaying());
    Lock().Unlock();
    Lock().Unlock();
    // One from the first Unlock and two from the pair after Lock, the second of which finds the
    // lock already open.
    EXPECT_EQ(unlocked, 3);
    EXPECT_TRUE(sound->IsPlaying());
}

TEST_F(KeysAndLocks, TheTrapdoorsLockIsOutOfReachForFiveSecondsAfterEveryPress) {
    _items.Load(KeysScene);
    auto& lock = _items.Get<TrapdoorLockingMechanism>("TrapdoorLock");
    int calls = 0;
    // The second press comes after the lock has been opened, and must put it out of reach for the
    // same five seconds.
    for (int press = 0; press < 2; ++press) {
        lock.Interact([&](Engine::Component& handler) {
            EXPECT_EQ(&handler, &lock);
            // Counted and compared after the loop, since the check inside the callback would pass
            // unnoticed if the callback were never called.
            ++calls;
        });
        EXPECT_FALSE(Hittable(lock));
        _items.Run(4.9f);
        EXPECT_FALSE(Hittable(lock));
        _items.Run(0.2f);
        EXPECT_TRUE(Hittable(lock)) << "press " << press;
        lock.Unlock();  // also after it has been unlocked
    }
    EXPECT_EQ(calls, 2);
    lock.Interact(nullptr);  // no callback: the lock still goes out of reach
    EXPECT_FALSE(Hittable(lock));
}

}  // namespace
